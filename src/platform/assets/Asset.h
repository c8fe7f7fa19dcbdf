#pragma once
// Loaded content: text resources, data records, templates (Template.h), and the media types
// the renderer and audio add.
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class Fields;

class Asset : public Object {
public:
    ~Asset() override = default;
    const std::string& path() const { return path_; }
    void set_path(const std::string& p) { path_ = p; }
    const std::string& name() const { return name_; }
    void set_name(const std::string& n) { name_ = n; }

private:
    std::string path_;
    std::string name_;
};

// A text resource: the whole file as it stands.
class TextAsset : public Asset {
public:
    std::string text;
};

// A typed data record; each record type registers with PLATFORM_RECORD(TypeName).
class DataRecord : public Asset {
public:
    virtual void Deserialize(const Fields& fields) = 0;
};

}  // namespace platform
