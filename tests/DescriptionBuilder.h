/*
 * Writes a binary description straight into one TBinaryWriter: the constructor puts down the
 * signature and header, each entry method adds a path and its value, and End or EndEntries closes
 * the entries. Nothing is sorted or checked, so the bytes follow the order of the calls, and a
 * test can write entries twice or out of order.
 */
#pragma once
// Builds binary descriptions entry by entry for the tests of writing and applying a panel.

#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/core/Stream.h"

#include "TestSupport.h"

#include <initializer_list>
#include <string>
#include <string_view>

class TDescriptionBuilder {
public:
    explicit TDescriptionBuilder(std::string_view name, std::string_view className = "TPanel") {
        FWriter.WriteSignature();
        FWriter.WritePrefixAndHeader(0, 0, className, name);
    }
    TDescriptionBuilder& Int(std::string_view path, std::int64_t value) {
        Path(path).WriteInteger(value);
        return *this;
    }
    TDescriptionBuilder& Ident(std::string_view path, std::string_view ident) {
        // An identifier is written as its type followed by a short string, unlike Int, Str and
        // Bool, which leave the whole value to one writer call.
        Path(path).WriteValueType(TValueType::vaIdent);
        FWriter.WriteShortString(ident);
        return *this;
    }
    TDescriptionBuilder& Str(std::string_view path, std::u16string_view text) {
        Path(path).WriteString(text);
        return *this;
    }
    TDescriptionBuilder& Bool(std::string_view path, bool value) {
        Path(path).WriteBoolean(value);
        return *this;
    }
    TDescriptionBuilder& Nil(std::string_view path) {
        Path(path).WriteValueType(TValueType::vaNil);
        return *this;
    }
    TDescriptionBuilder& Set(std::string_view path, std::initializer_list<std::string_view> members) {
        Path(path).WriteValueType(TValueType::vaSet);
        for (auto member : members) FWriter.WriteShortString(member);
        // An empty name ends the set, so an empty member would end it early.
        FWriter.WriteShortString("");
        return *this;
    }
    TDescriptionBuilder& List(std::string_view path, std::initializer_list<std::int64_t> items) {
        Path(path).WriteValueType(TValueType::vaList);
        for (auto item : items) FWriter.WriteInteger(item);
        FWriter.WriteListEnd();
        return *this;
    }
    // Ends the entries and the (empty) children.
    std::string End() {
        FWriter.WriteListEnd();
        FWriter.WriteListEnd();
        return FWriter.Bytes();
    }
    // Ends the entries only, for a child header to follow.
    TBinaryWriter& EndEntries() {
        FWriter.WriteListEnd();
        return FWriter;
    }
    TBinaryWriter& Writer() { return FWriter; }

private:
    TBinaryWriter& Path(std::string_view path) {
        FWriter.WriteShortString(path);
        return FWriter;
    }
    TBinaryWriter FWriter;
};
