#pragma once

#include <string_view>

namespace engine {

/// Where field values go when a registered type writes them out (the content tools' JSON,
/// a debug view). A writer sees one value after each Key inside an object.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual FieldWriter& BeginObject() = 0;
    virtual FieldWriter& EndObject() = 0;
    virtual FieldWriter& BeginArray() = 0;
    virtual FieldWriter& EndArray() = 0;
    virtual FieldWriter& Key(std::string_view key) = 0;
    virtual FieldWriter& String(std::string_view v) = 0;
    virtual FieldWriter& Int(long long v) = 0;
    virtual FieldWriter& Float(double v) = 0;
    virtual FieldWriter& Bool(bool v) = 0;
    virtual FieldWriter& Null() = 0;
};

}  // namespace engine
