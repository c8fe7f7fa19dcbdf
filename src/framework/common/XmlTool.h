#pragma once
// Turns records into XML text and back. A record lists its members once, for both
// directions, in a member function `void Xml(XmlArchive& ar)`:
//     void Xml(XmlArchive& ar) { ar.Field("Name", Name); ar.Field("Levels", Levels); }
// Each member becomes one element named after it; the root element is named after the type
// unless the caller names it. Members are bool, integers, floating point, enums (as their
// number), strings, nested records and vectors of these (one child element per item, named
// after the item's type: "int", "boolean", "string", "double", or the record's name).
#include <charconv>
#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "framework/common/TypeName.h"

namespace LumBasic::Common {

class XmlArchive;

template <typename T>
concept XmlRecord = requires(T& t, XmlArchive& ar) {
    t.Xml(ar);
};

class XmlFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlArchive {
public:
    XmlArchive(pugi::xml_node node, bool loading) : node_(node), loading_(loading) {}
    bool loading() const { return loading_; }

    // Loading leaves a member whose element is missing as it was.
    template <typename V>
    void Field(const char* name, V& value) {
        if (!loading_) {
            Write(node_.append_child(name), value);
        } else if (pugi::xml_node child = node_.child(name)) {
            Read(child, value);
        }
    }

    template <typename V>
    static std::string ElementName() {
        if constexpr (std::is_same_v<V, bool>)
            return "boolean";
        else if constexpr (std::is_same_v<V, std::string>)
            return "string";
        else if constexpr (std::is_same_v<V, float>)
            return "float";
        else if constexpr (std::is_same_v<V, double>)
            return "double";
        else if constexpr (std::is_same_v<V, int>)
            return "int";
        else if constexpr (std::is_same_v<V, long long> || std::is_same_v<V, long>)
            return "long";
        else
            return SimpleTypeName<V>();
    }

    template <typename V>
    static void Write(pugi::xml_node n, V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            n.text().set(value ? "true" : "false");
        } else if constexpr (std::is_same_v<V, std::string>) {
            n.text().set(value.c_str());
        } else if constexpr (std::is_arithmetic_v<V>) {
            n.text().set(fmt::format("{}", value).c_str());
        } else if constexpr (std::is_enum_v<V>) {
            n.text().set(fmt::format("{}", static_cast<std::underlying_type_t<V>>(value)).c_str());
        } else if constexpr (XmlRecord<V>) {
            XmlArchive inner(n, false);
            value.Xml(inner);
        } else {
            WriteList(n, value);
        }
    }

    template <typename V>
    static void Read(pugi::xml_node n, V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            std::string t = n.text().get();
            if (t == "true" || t == "1")
                value = true;
            else if (t == "false" || t == "0")
                value = false;
            else
                Bad(n, "a boolean");
        } else if constexpr (std::is_same_v<V, std::string>) {
            value = n.text().get();
        } else if constexpr (std::is_arithmetic_v<V>) {
            value = Number<V>(n);
        } else if constexpr (std::is_enum_v<V>) {
            value = static_cast<V>(Number<std::underlying_type_t<V>>(n));
        } else if constexpr (XmlRecord<V>) {
            XmlArchive inner(n, true);
            value.Xml(inner);
        } else {
            ReadList(n, value);
        }
    }

private:
    template <typename V>
    static void WriteList(pugi::xml_node n, std::vector<V>& items) {
        std::string item = ElementName<V>();
        for (V copy : items) {  // a copy: vector<bool> hands out proxies
            Write(n.append_child(item.c_str()), copy);
        }
    }
    template <typename V>
    static void ReadList(pugi::xml_node n, std::vector<V>& items) {
        std::vector<V> out;
        std::string item = ElementName<V>();
        for (pugi::xml_node c = n.child(item.c_str()); c; c = c.next_sibling(item.c_str())) {
            V v{};
            Read(c, v);
            out.push_back(std::move(v));
        }
        items = std::move(out);
    }
    template <typename V>
    static V Number(pugi::xml_node n) {
        std::string t = n.text().get();
        V v{};
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || end != t.data() + t.size() || t.empty()) Bad(n, "a number");
        return v;
    }
    [[noreturn]] static void Bad(pugi::xml_node n, const char* expected) {
        throw XmlFormatError(std::string("element <") + n.name() + "> holds \"" + n.text().get() +
                             "\", expected " + expected);
    }

    pugi::xml_node node_;
    bool loading_;
};

class XmlTool {
public:
    // None for no object.
    template <XmlRecord T>
    static std::optional<std::string> SaveToXml(const T* sourceObj,
                                                const std::string& xmlRootName = "") {
        if (!sourceObj) return std::nullopt;
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child(xmlRootName.empty() ? SimpleTypeName<T>().c_str()
                                                                   : xmlRootName.c_str());
        XmlArchive ar(root, false);
        // Saving only reads the members; Xml serves both directions, hence not const.
        const_cast<T*>(sourceObj)->Xml(ar);
        return Text(doc);
    }

    // None for no text, and for text that is not such a record (logged). Any root element
    // name is accepted, since the saving side may have named it.
    template <XmlRecord T>
    static std::unique_ptr<T> LoadFromXml(const std::string& xml) {
        if (xml.empty()) return nullptr;
        pugi::xml_document doc;
        if (!Parse(xml, doc)) return nullptr;
        auto record = std::make_unique<T>();
        try {
            XmlArchive ar(doc.document_element(), true);
            record->Xml(ar);
        } catch (const XmlFormatError& e) {
            Report(e.what());
            return nullptr;
        }
        return record;
    }

private:
    static std::string Text(const pugi::xml_document& doc);
    static bool Parse(const std::string& xml, pugi::xml_document& doc);
    static void Report(const std::string& message);
};

}  // namespace LumBasic::Common
