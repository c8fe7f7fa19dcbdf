/*
 * Holds the expected shape of each record kind and checks parsed records against it. Validate
 * finds the kind by id, compares the member count and then walks the members in order, checking
 * name and type through Fits. It stops at the first mismatch and returns a sentence for the
 * sender. The table is built once and then just read, so calls from several threads share it
 * without a lock.
 */
#include "RecordSchema.h"

#include <limits>
#include <vector>

namespace devserver {

namespace {

enum class Type { Int32, Int64, NullableString, MachineId };

struct Member {
    const char* name;
    Type type;
};

struct Kind {
    uint32_t wireId;
    const char* name;
    std::vector<Member> members;
};

// The shared members go last, and since Validate goes by position, that order is part of the
// format: a ButtonClick is ButtonID, KindID, TypeID, Machine.
std::vector<Member> WithBase(std::vector<Member> own) {
    own.push_back({"KindID", Type::Int32});
    own.push_back({"TypeID", Type::Int32});
    own.push_back({"Machine", Type::MachineId});
    return own;
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {10001, "LoginUserInfo",
         WithBase({{"IP", Type::NullableString},
                   {"PhoneModel", Type::NullableString},
                   {"SystemBuild", Type::NullableString},
                   {"TeleOperators", Type::NullableString}})},
        {20001, "ButtonClick", WithBase({{"ButtonID", Type::Int32}})},
        {20002, "StaticTime", WithBase({{"TimeType", Type::Int32}, {"Times", Type::Int32}})},
        {20003, "GamePublicDraw",
         WithBase({{"Params1", Type::NullableString},
                   {"Params2", Type::NullableString},
                   {"Params3", Type::NullableString},
                   {"Params4", Type::NullableString},
                   {"Params5", Type::NullableString},
                   {"Params6", Type::NullableString},
                   {"Params7", Type::NullableString},
                   {"Params8", Type::NullableString},
                   {"Params9", Type::NullableString},
                   {"Params10", Type::NullableString}})},
        {20004, "GameBuyGoods",
         WithBase({{"ParentType", Type::Int32},
                   {"Type1", Type::Int32},
                   {"Type2", Type::Int32},
                   {"Num", Type::Int32},
                   {"CostValue", Type::Int64}})},
    };
    return kinds;
}

// The pointer leads into the static table, so it stays valid for the life of the program; null
// means an unknown id.
const Kind* Find(uint32_t wireId) {
    for (const Kind& k : Kinds())
        if (k.wireId == wireId) return &k;
    return nullptr;
}

// The string test must come first, as get_ref throws on another type. Upper-case digits are
// refused, so one machine cannot appear under two spellings and be counted twice.
bool IsMachineId(const nlohmann::ordered_json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool Fits(const nlohmann::ordered_json& v, Type type) {
    switch (type) {
        case Type::Int32:
            // The parser stores non-negative numbers as unsigned. They are compared as such,
            // because reading a huge one as int64_t would wrap: 18446744073709551615 would turn
            // into -1 and pass the range check below.
            if (v.is_number_unsigned())
                return v.get<uint64_t>() <= std::numeric_limits<int32_t>::max();
            return v.is_number_integer() &&
                   v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        case Type::Int64:
            if (v.is_number_unsigned())
                return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max());
            // What gets here is a negative integer, which already fits, or something that is not
            // an integer. A number written 5.0 or too large for 64 bits is parsed as floating
            // point and refused.
            return v.is_number_integer();
        case Type::NullableString:
            return v.is_null() || v.is_string();
        case Type::MachineId:
            return IsMachineId(v);
    }
    return false;
}

const char* TypeName(Type type) {
    switch (type) {
        case Type::Int32:
            return "a 32-bit integer";
        case Type::Int64:
            return "a 64-bit integer";
        case Type::NullableString:
            return "a string or null";
        case Type::MachineId:
            return "32 lower-case hexadecimal digits";
    }
    return "?";
}

}  // namespace

// The empty answer is what OnRecord takes as the sign to refuse the id.
std::string RecordSchema::KindOf(uint32_t wireId) {
    const Kind* kind = Find(wireId);
    return kind ? kind->name : "";
}

std::string RecordSchema::Validate(uint32_t wireId, const nlohmann::ordered_json& record) {
    const Kind* kind = Find(wireId);
    if (!kind) return "unknown record id " + std::to_string(wireId);
    if (!record.is_object()) return "a record is a JSON object";
    // Equal counts are what keep members[i] in range in the loop below, so this check has to come
    // first.
    if (record.size() != kind->members.size())
        return std::string(kind->name) + " has " + std::to_string(kind->members.size()) +
               " members, not " + std::to_string(record.size());
    size_t i = 0;
    for (auto it = record.begin(); it != record.end(); ++it, ++i) {
        const Member& want = kind->members[i];
        // Names are compared by position, so a complete record with two members swapped is refused
        // at the first one out of place. The message counts from 1.
        if (it.key() != want.name)
            return std::string(kind->name) + " member " + std::to_string(i + 1) + " must be \"" +
                   want.name + "\", not \"" + it.key() + "\"";
        if (!Fits(it.value(), want.type))
            return std::string(kind->name) + "." + want.name + " must be " + TypeName(want.type);
    }
    return "";
}

}  // namespace devserver
