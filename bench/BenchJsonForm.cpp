#include "BenchForms.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using TJsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void WriteProperties(TJsonWriter& writer, const std::vector<TBenchProperty>& properties);

std::string Hex(const std::string& bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex += Digits[b >> 4];
        hex += Digits[b & 15];
    }
    return hex;
}

void WriteString(TJsonWriter& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteValue(TJsonWriter& writer, const TBenchValue& value) {
    switch (value.Kind) {
    case TBenchKind::Integer: writer.Int64(value.Integer); return;
    case TBenchKind::Ident:
    case TBenchKind::String: WriteString(writer, value.Text); return;
    case TBenchKind::Boolean: writer.Bool(value.Integer != 0); return;
    case TBenchKind::Set:
        writer.StartArray();
        for (const auto& member : value.Members) WriteString(writer, member);
        writer.EndArray();
        return;
    case TBenchKind::Binary: WriteString(writer, Hex(value.Text)); return;
    case TBenchKind::Extended:
    case TBenchKind::Double:
    case TBenchKind::Single:
    case TBenchKind::Date: writer.Double(value.Float); return;
    case TBenchKind::Currency: writer.Double(static_cast<double>(value.Integer) / 10000.0); return;
    case TBenchKind::List:
        writer.StartArray();
        for (const auto& item : value.Items) WriteValue(writer, item);
        writer.EndArray();
        return;
    case TBenchKind::Collection:
        writer.StartArray();
        for (const auto& item : value.CollectionItems) WriteProperties(writer, item);
        writer.EndArray();
        return;
    }
}

void WriteProperties(TJsonWriter& writer, const std::vector<TBenchProperty>& properties) {
    writer.StartObject();
    for (const auto& property : properties) {
        WriteString(writer, property.Name);
        WriteValue(writer, property.Value);
    }
    writer.EndObject();
}

void WriteObject(TJsonWriter& writer, const TBenchObject& object) {
    writer.StartObject();
    writer.Key("class");
    WriteString(writer, object.ClassName);
    writer.Key("name");
    WriteString(writer, object.Name);
    writer.Key("properties");
    WriteProperties(writer, object.Properties);
    writer.Key("children");
    writer.StartArray();
    for (const auto& child : object.Children) WriteObject(writer, child);
    writer.EndArray();
    writer.EndObject();
}

} // namespace

std::string JsonOf(const TBenchObject& root) {
    rapidjson::StringBuffer buffer;
    TJsonWriter writer(buffer);
    WriteObject(writer, root);
    return std::string(buffer.GetString(), buffer.GetSize());
}
