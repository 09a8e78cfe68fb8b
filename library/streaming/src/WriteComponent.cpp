/*
 * Writes a panel, with the panels it owns, as a binary description. WriteObject puts out the
 * header, the stored properties, the extras and then the child panels by calling itself, with a
 * list end behind the properties and another behind the children. Values equal to their defaults,
 * empty strings and nil references are left out. Everything collects in FWriter and reaches the
 * stream only in the final FlushTo, so an error on the way leaves the stream as it was.
 */
#include "paneldesc/streaming/WriteComponent.h"

#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/streaming/PanelProperties.h"

#include "paneldesc/components/Panel.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"

#include <string>

namespace {

// The walk starts at the component itself, so root counts as owned by root; null gives false.
bool OwnsIndirectly(const TComponent& root, const TComponent* component) {
    for (; component; component = component->Owner())
        if (component == &root) return true;
    return false;
}

// The identifier by which a description refers to a component, the described object being the root.
std::string ReferenceName(const TComponent& component, const TComponent& root) {
    if (component.Owner() == &root) return component.GetName();
    if (&component == &root) return "Owner";
    const TComponent* owner = component.Owner();
    if (owner && !owner->GetName().empty()) {
        // Each owner below the root adds a part: B owned by P, itself owned by the root, gives
        // "P.B", which the reader follows from the panel down.
        if (OwnsIndirectly(root, owner)) return ReferenceName(*owner, root) + "." + component.GetName();
        return owner->GetName() + "." + component.GetName();
    }
    // For a component without an owner, "Form1.Owner" makes the reader find the top-level Form1
    // first and then take "Owner" as Form1 itself.
    return component.GetName() + ".Owner";
}

class TComponentWriter {
public:
    explicit TComponentWriter(TPanel& root) : FRoot(root) {}

    void WriteObject(TPanel& panel, int depth) {
        // The outermost panel has depth 1, so MaxNestingDepth levels are allowed; the limit also
        // bounds the recursion.
        if (depth > MaxNestingDepth) throw EWriteError(Messages::SNestingTooDeep);
        FWriter.WritePrefixAndHeader(0, 0, panel.ClassName(), panel.GetName());
        WriteProperties(DescribePanel(panel), "");
        WriteExtras(DescribePanel(panel));
        // Rows and extras share one list, which ends here; the reader tells them apart by name
        // alone.
        FWriter.WriteListEnd();
        WriteChildren(panel, depth);
        FWriter.WriteListEnd();
    }

    TBinaryWriter& Writer() { return FWriter; }

private:
    void WriteProperties(TObjectRef object, const std::string& prefix) {
        for (const TPropertyRow& row : object.Table->Rows) {
            // A row without a Stored function counts as stored.
            if (row.Stored && !row.Stored(object.Object)) continue;
            WriteProperty(object, row, prefix);
        }
    }

    void WriteProperty(TObjectRef object, const TPropertyRow& row, const std::string& prefix) {
        TPropertyValue value = row.Get(object.Object);
        std::string path = prefix + std::string(row.Name);
        switch (row.Kind) {
        case TPropertyKind::Integer:
        case TPropertyKind::Enumeration:
        case TPropertyKind::Set: {
            std::int64_t number = std::get<std::int64_t>(value);
            // A row without a default is written whatever its value.
            if (row.Default && number == *row.Default) return;
            FWriter.WriteShortString(path);
            WriteNumber(row, number);
            return;
        }
        case TPropertyKind::String: {
            const auto& text = std::get<std::u16string>(value);
            if (text.empty()) return;
            FWriter.WriteShortString(path);
            FWriter.WriteString(std::u16string_view(text));
            return;
        }
        // A sub-object has no entry of its own. Its rows are written with its path in front, so
        // "Size" inside "Font" becomes "Font.Size", which ResolvePath takes apart again.
        case TPropertyKind::SubObject: WriteProperties(std::get<TObjectRef>(value), path + "."); return;
        case TPropertyKind::Reference: {
            TComponent* component = std::get<TComponent*>(value);
            // A reference is written by name, so one to an unnamed component has to be left out.
            if (!component || component->GetName().empty()) return;
            FWriter.WriteShortString(path);
            FWriter.WriteIdent(ReferenceName(*component, FRoot));
            return;
        }
        // The panel's class offers no named handlers, so no handler has a name to write.
        case TPropertyKind::Event: return;
        }
    }

    void WriteNumber(const TPropertyRow& row, std::int64_t number) {
        if (row.Kind == TPropertyKind::Integer) {
            // An identifier is preferred where the table has one for the number; otherwise the
            // plain number follows below.
            if (row.Type && row.Type->Idents)
                if (auto name = IntToIdent(row.Type->Idents(), static_cast<std::int32_t>(number))) {
                    FWriter.WriteIdent(*name);
                    return;
                }
            FWriter.WriteInteger(number);
            return;
        }
        if (row.Kind == TPropertyKind::Enumeration) {
            // The type is recognised by its address, so boolean rows must point to the one object
            // that BooleanType returns. For the other types the number has to be a valid index
            // into Names.
            if (row.Type == &BooleanType())
                FWriter.WriteBoolean(number != 0);
            else
                FWriter.WriteIdent(row.Type->Names[static_cast<std::size_t>(number)]);
            return;
        }
        FWriter.WriteValueType(TValueType::vaSet);
        // The reverse of ReadSet: 5 writes the names at 0 and 2. Bits beyond the last name are not
        // written.
        for (std::size_t member = 0; member < row.Type->Names.size(); ++member)
            if ((number >> member) & 1) FWriter.WriteShortString(row.Type->Names[member]);
        // The empty name ends the set, also when it has no members.
        FWriter.WriteShortString("");
    }

    void WriteExtras(TObjectRef object) {
        for (const TExtraEntry& extra : object.Table->Extras) {
            if (!extra.ShouldWrite(object.Object)) continue;
            FWriter.WriteShortString(extra.Name);
            auto value = extra.Get(object.Object);
            switch (extra.Kind) {
            case TExtraKind::Boolean: FWriter.WriteBoolean(value[0] != 0); break;
            case TExtraKind::Integer: FWriter.WriteInteger(value[0]); break;
            case TExtraKind::IntegerPair:
                FWriter.WriteValueType(TValueType::vaList);
                FWriter.WriteInteger(value[0]);
                FWriter.WriteInteger(value[1]);
                FWriter.WriteListEnd();
                break;
            }
        }
    }

    // The controls without a window of their own first, then those with one, each in placement order. Only
    // panels have a property table, and only panels are placed in panels in this system.
    void WriteChildren(TPanel& panel, int depth) {
        // A control placed in this panel but owned by another component is passed over, together
        // with whatever it contains.
        for (TControl* child : panel.ChildControls())
            if (child->Owner() == &panel)
                if (auto* childPanel = dynamic_cast<TPanel*>(child)) WriteObject(*childPanel, depth + 1);
    }

    TPanel& FRoot;
    TBinaryWriter FWriter;
};

} // namespace

void WriteComponent(TStream& stream, TPanel& panel) {
    TComponentWriter writer(panel);
    writer.Writer().WriteSignature();
    writer.WriteObject(panel, 1);
    writer.Writer().FlushTo(stream);
}
