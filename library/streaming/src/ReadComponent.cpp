/*
 * Applies a binary description from a stream to a panel that exists already. ReadComponent holds
 * the global name lock while TComponentReader takes the signature, the header and then one entry
 * after another up to a zero byte. Each entry's path is resolved to a row or an extra, and its
 * value is converted as that row or extra demands and set at once. References by name are the
 * exception: they collect in FPending, and Finish looks them up after the last entry. Children are
 * refused, so a description fits here only if it holds a single object.
 */
#include "paneldesc/streaming/ReadComponent.h"

#include "paneldesc/binary/BinaryReader.h"
#include "paneldesc/binary/SkipValue.h"
#include "paneldesc/streaming/PanelProperties.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/components/Panel.h"
#include "paneldesc/components/UniqueName.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/Unicode.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// A reference read by name, set when applying finishes.
struct TPendingReference {
    TObjectRef Object;
    // Points into the object's property table and is used again in Finish, so the table must live
    // until then.
    const TPropertyRow* Row;
    std::string Name;
};

// The message names no property; ReadEntry catches the error and raises it again with the panel's
// name and the path.
[[noreturn]] void InvalidValue() { throw EReadError(Messages::SInvalidPropertyValue); }

// The parts are views into name, which must outlive them. There is at least one part, even for an
// empty name, so front() is valid on the result.
std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', start)) {
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(name.substr(start));
    return parts;
}

// Follows the parts from a component through the components that each one owns, "Owner" meaning the start.
TComponent* FindByParts(TComponent& start, std::span<const std::string_view> parts) {
    TComponent* current = &start;
    // "Owner" has its special meaning as the first part only; further on it is looked up like any
    // other name. A part that is not found ends the walk with nullptr.
    for (std::size_t i = 0; i < parts.size() && current; ++i)
        current = i == 0 && SameText(parts[i], "Owner") ? current : current->FindComponent(parts[i]);
    return current;
}

class TComponentReader {
public:
    TComponentReader(TStream& stream, TPanel& panel) : FStream(stream), FReader(stream), FPanel(panel) {}

    void Read() {
        FReader.ReadSignature();
        ReadPrefix();
        FReader.ReadShortString(); // The panel keeps its class, whatever the header names.
        std::string name = FReader.ReadShortString();
        // Set before the first setter runs; the matching call is Loaded in Finish.
        FPanel.SetLoading(true);
        FPanel.SetName(UniqueTopLevelName(name));
        while (FReader.PeekByte() != 0) ReadEntry();
        // This zero, standing where the next entry's path would begin, closes the properties. A
        // second zero closes the children, and any other byte in its place starts a child.
        FReader.ReadByte();
        if (FReader.PeekByte() != 0) RefuseChild();
        FReader.ReadByte();
        Finish();
        GiveBackUnread();
    }

private:
    // Leaves the stream behind the description's last byte. A stream that cannot seek (a pipe) has no
    // position to give back, and the description has been applied all the same.
    void GiveBackUnread() {
        // The reader takes bytes from the stream ahead of need. With 20 of them still buffered,
        // the stream moves back by 20, to where the next reader of it must start.
        auto unread = static_cast<std::int64_t>(FReader.Buffered());
        if (unread == 0) return;
        try {
            FStream.Seek(-unread, TSeekOrigin::soCurrent);
        } catch (const EStreamError&) {
        }
    }

    void ReadPrefix() {
        std::uint8_t first = FReader.PeekByte();
        // Any byte below 0xF0 is no prefix and stays unread, since it already belongs to the class
        // name that follows.
        if ((first & 0xF0) != 0xF0) return;
        FReader.ReadByte();
        if (!(first & ffChildPos)) return;
        TValueType kind = FReader.ReadValueType();
        if (!IsIntegerKind(kind)) throw EReadError(Messages::SInvalidImage);
        // The position is read only to get past it; nothing here uses the value.
        FReader.ReadIntegerPayload(kind);
    }

    // Unique among the top-level objects.
    static std::string UniqueTopLevelName(const std::string& name) {
        // Needs the lock that ReadComponent holds, as the search for a free name looks through the
        // global components.
        return UniqueName(name, [](const std::string& candidate) { return FindGlobalComponent(candidate) != nullptr; });
    }

    // No class that a child may name can be created here.
    void RefuseChild() {
        // The prefix has to be passed first, so that the next short string is the child's class
        // name for the message.
        ReadPrefix();
        throw EClassNotFound(Format(Messages::SClassNotFound, {FReader.ReadShortString()}));
    }

    void ReadEntry() {
        // Declared outside the try so that the handler can report it; it is still empty when
        // reading the path itself failed.
        std::string path;
        try {
            path = FReader.ReadShortString();
            ApplyEntry(path);
        } catch (const Exception& e) {
            std::string name = FPanel.GetName().empty() ? FPanel.ClassName() : FPanel.GetName();
            throw EReadError(Format(Messages::SPropertyException, {name, ".", path, e.Message()}));
        }
    }

    void ApplyEntry(const std::string& path) {
        TResolvedPath target = ResolvePath(DescribePanel(FPanel), path, DescribedObject);
        if (target.Row) return ReadProperty(target.Object, *target.Row);
        if (target.Extra) return ReadExtra(target.Object, *target.Extra);
        // Passing the value first means that a value which cannot be read is reported in place of
        // the unknown path.
        SkipValue(FReader, FReader.ReadValueType());
        throw EReadError(target.Error);
    }

    // An identifier, with the four fixed kinds read as their words; none for any other kind, which is skipped.
    std::optional<std::string> ReadIdentifier(TValueType kind) {
        switch (kind) {
        case TValueType::vaIdent: return FReader.ReadShortString();
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil:
        case TValueType::vaNull: return std::string(FixedWordOf(kind));
        default: SkipValue(FReader, kind); return std::nullopt;
        }
    }

    void ReadProperty(TObjectRef object, const TPropertyRow& row) {
        TValueType kind = FReader.ReadValueType();
        switch (row.Kind) {
        case TPropertyKind::Integer: return row.Set(object.Object, ReadInteger(row, kind));
        case TPropertyKind::Enumeration: return row.Set(object.Object, ReadEnumeration(row, kind));
        case TPropertyKind::Set: return row.Set(object.Object, ReadSet(row, kind));
        case TPropertyKind::String: return row.Set(object.Object, ReadString(kind));
        case TPropertyKind::SubObject: break;
        case TPropertyKind::Reference: return ReadReference(object, row, kind);
        case TPropertyKind::Event: return ReadEvent(object, row, kind);
        }
        // A whole sub-object takes no value: the panel keeps its sub-object as it is.
        SkipValue(FReader, kind);
        InvalidValue();
    }

    // Takes a number or, where the row's type has an identifier table, a name from that table. An
    // unknown identifier has been consumed by then, so only the other kinds still need skipping.
    std::int64_t ReadInteger(const TPropertyRow& row, TValueType kind) {
        if (IsSmallIntegerKind(kind)) return FReader.ReadIntegerPayload(kind);
        if (kind == TValueType::vaIdent && row.Type && row.Type->Idents) {
            if (auto value = IdentToInt(row.Type->Idents(), FReader.ReadShortString())) return *value;
            InvalidValue();
        }
        SkipValue(FReader, kind);
        InvalidValue();
    }

    // The result is the index of the name in the type's list, so that list must stand in the order
    // of the ordinal values. False and true arrive as words from ReadIdentifier and are matched
    // like any other name; a number is refused.
    std::int64_t ReadEnumeration(const TPropertyRow& row, TValueType kind) {
        std::optional<std::string> name = ReadIdentifier(kind);
        if (name)
            for (std::size_t i = 0; i < row.Type->Names.size(); ++i)
                if (SameText(row.Type->Names[i], *name)) return static_cast<std::int64_t>(i);
        InvalidValue();
    }

    std::int64_t ReadSet(const TPropertyRow& row, TValueType kind) {
        if (kind != TValueType::vaSet) {
            SkipValue(FReader, kind);
            InvalidValue();
        }
        std::int64_t members = 0;
        bool valid = true;
        for (std::string name = FReader.ReadShortString(); !name.empty(); name = FReader.ReadShortString()) {
            // After an unknown name the rest are still read, up to the empty name that ends the
            // set, but no longer looked up.
            if (!valid) continue;
            valid = false;
            for (std::size_t i = 0; i < row.Type->Names.size(); ++i)
                if (SameText(row.Type->Names[i], name)) {
                    // One bit for each index: the names at 0 and 2 give 1 | 4 = 5, and a repeated
                    // name changes nothing. The type can have at most 64 names.
                    members |= std::int64_t(1) << i;
                    valid = true;
                }
        }
        if (!valid) InvalidValue();
        return members;
    }

    std::u16string ReadString(TValueType kind) {
        // The kind settles the encoding: short and long strings are in the ANSI code page, the
        // other two in UTF-8 and UTF-16.
        switch (kind) {
        case TValueType::vaString: return AnsiToUtf16(FReader.ReadShortString());
        case TValueType::vaLString: return AnsiToUtf16(FReader.ReadLongString());
        case TValueType::vaUTF8String: return Utf8ToUtf16(FReader.ReadLongString());
        case TValueType::vaWString: return FReader.ReadWideString();
        default: SkipValue(FReader, kind); InvalidValue();
        }
    }

    void ReadReference(TObjectRef object, const TPropertyRow& row, TValueType kind) {
        if (kind == TValueType::vaNil) return row.Set(object.Object, static_cast<TComponent*>(nullptr));
        std::optional<std::string> name = ReadIdentifier(kind);
        if (!name) InvalidValue();
        FPending.push_back({object, &row, *name});
    }

    // Only an empty handler: the panel's class offers no handler by name.
    void ReadEvent(TObjectRef object, const TPropertyRow& row, TValueType kind) {
        if (kind == TValueType::vaNil) return row.Set(object.Object, std::int64_t(0));
        // Called only to consume the value, whatever its kind; the name is dropped.
        ReadIdentifier(kind);
        InvalidValue();
    }

    std::int32_t ReadExtraInteger(TValueType kind) {
        if (IsSmallIntegerKind(kind)) return static_cast<std::int32_t>(FReader.ReadIntegerPayload(kind));
        SkipValue(FReader, kind);
        InvalidValue();
    }

    void ReadExtra(TObjectRef object, const TExtraEntry& extra) {
        TValueType kind = FReader.ReadValueType();
        switch (extra.Kind) {
        case TExtraKind::Boolean:
            if (kind != TValueType::vaFalse && kind != TValueType::vaTrue) {
                SkipValue(FReader, kind);
                InvalidValue();
            }
            // A single value goes in the first element, the second being unused; WriteExtras reads
            // it from the same place.
            return extra.Set(object.Object, {kind == TValueType::vaTrue, 0});
        case TExtraKind::Integer: return extra.Set(object.Object, {ReadExtraInteger(kind), 0});
        case TExtraKind::IntegerPair: return extra.Set(object.Object, ReadPair(kind));
        }
    }

    std::array<std::int32_t, 2> ReadPair(TValueType kind) {
        if (kind != TValueType::vaList) {
            SkipValue(FReader, kind);
            InvalidValue();
        }
        std::array<std::int32_t, 2> pair{};
        for (std::int32_t& value : pair) {
            TValueType item = FReader.ReadValueType();
            // A null kind is the end of the list, so this refuses a list with fewer than two
            // items.
            if (item == TValueType::vaNull) InvalidValue();
            value = ReadExtraInteger(item);
        }
        TValueType end = FReader.ReadValueType();
        if (end != TValueType::vaNull) {
            // For a list 1, 2, 3, 4 the first call passes the 3, whose kind has been read; the
            // second, told that it is inside a list, passes the 4 and the end.
            SkipValue(FReader, end);
            SkipValue(FReader, TValueType::vaList);
            InvalidValue();
        }
        return pair;
    }

    // Resolves the names in two passes. The panel's own components come first, and a plain name
    // not found there sets nil. A dotted name not found there waits until Loaded has run and is
    // then tried from a top-level component: "Form2.Edit1" becomes Edit1 within Form2.
    void Finish() {
        std::vector<TPendingReference> waiting;
        for (const TPendingReference& pending : FPending) {
            std::vector<std::string_view> parts = SplitName(pending.Name);
            TComponent* found = FindByParts(FPanel, parts);
            if (found || parts.size() == 1)
                pending.Row->Set(pending.Object.Object, found);
            else
                waiting.push_back(pending);
        }
        FPanel.Loaded();
        for (const TPendingReference& pending : waiting) {
            std::vector<std::string_view> parts = SplitName(pending.Name);
            TComponent* topLevel = FindGlobalComponent(parts.front());
            // Without such a top-level component the property keeps the value it has, whereas a
            // later part that is not found sets it to nil.
            if (!topLevel) continue;
            // Only names of two or more parts wait, so at least one part is left to follow.
            parts.erase(parts.begin());
            pending.Row->Set(pending.Object.Object, FindByParts(*topLevel, parts));
        }
    }

    TStream& FStream;
    TBinaryReader FReader;
    TPanel& FPanel;
    std::vector<TPendingReference> FPending;
};

} // namespace

TPanel& ReadComponent(TStream& stream, TPanel& panel) {
    // Covers the whole read, from the choice of a unique name to the global lookups in Finish.
    std::unique_lock lock(GlobalNameLock());
    TComponentReader(stream, panel).Read();
    return panel;
}
