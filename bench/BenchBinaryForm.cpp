#include "BenchForms.h"

#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/numbers/Extended.h"

namespace {

void WriteProperties(TBinaryWriter& writer, const std::vector<TBenchProperty>& properties);

void WriteValue(TBinaryWriter& writer, const TBenchValue& value) {
    switch (value.Kind) {
    case TBenchKind::Integer: return writer.WriteInteger(value.Integer);
    case TBenchKind::Ident: return writer.WriteIdent(value.Text);
    case TBenchKind::String: return writer.WriteString(std::string_view(value.Text));
    case TBenchKind::Boolean: return writer.WriteBoolean(value.Integer != 0);
    case TBenchKind::Set:
        writer.WriteValueType(TValueType::vaSet);
        for (const auto& member : value.Members) writer.WriteShortString(member);
        return writer.WriteByte(0);
    case TBenchKind::Binary:
        writer.WriteValueType(TValueType::vaBinary);
        writer.WriteUInt32(static_cast<std::uint32_t>(value.Text.size()));
        return writer.WriteBytes(value.Text.data(), value.Text.size());
    case TBenchKind::Extended:
        writer.WriteValueType(TValueType::vaExtended);
        return writer.WriteExtended(TExtended::FromDouble(value.Float));
    case TBenchKind::Double: writer.WriteValueType(TValueType::vaDouble); return writer.WriteDouble(value.Float);
    case TBenchKind::Single:
        writer.WriteValueType(TValueType::vaSingle);
        return writer.WriteSingle(static_cast<float>(value.Float));
    case TBenchKind::Currency: writer.WriteValueType(TValueType::vaCurrency); return writer.WriteInt64(value.Integer);
    case TBenchKind::Date: writer.WriteValueType(TValueType::vaDate); return writer.WriteDouble(value.Float);
    case TBenchKind::List:
        writer.WriteValueType(TValueType::vaList);
        for (const auto& item : value.Items) WriteValue(writer, item);
        return writer.WriteListEnd();
    case TBenchKind::Collection:
        writer.WriteValueType(TValueType::vaCollection);
        for (const auto& item : value.CollectionItems) {
            writer.WriteValueType(TValueType::vaList);
            WriteProperties(writer, item);
        }
        return writer.WriteListEnd();
    }
}

void WriteProperties(TBinaryWriter& writer, const std::vector<TBenchProperty>& properties) {
    for (const auto& property : properties) {
        writer.WriteShortString(property.Name);
        WriteValue(writer, property.Value);
    }
    writer.WriteListEnd();
}

void WriteObject(TBinaryWriter& writer, const TBenchObject& object) {
    writer.WritePrefixAndHeader(0, 0, object.ClassName, object.Name);
    WriteProperties(writer, object.Properties);
    for (const auto& child : object.Children) WriteObject(writer, child);
    writer.WriteListEnd();
}

} // namespace

std::string BinaryDescriptionOf(const TBenchObject& root) {
    TBinaryWriter writer;
    writer.WriteSignature();
    WriteObject(writer, root);
    return std::move(writer.Bytes());
}
