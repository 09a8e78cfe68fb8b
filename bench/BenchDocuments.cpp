#include "BenchDocuments.h"

#include "BenchForms.h"
#include "BenchGenerator.h"
#include "BenchTwins.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/textwriter/BinaryToText.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace {

std::string BytesOf(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::string TextOf(const std::string& binary) {
    TMemoryStream source, target;
    source.WriteBuffer(binary.data(), static_cast<std::int64_t>(binary.size()));
    source.SetPosition(0);
    ConvertBinaryToText(source, target);
    return BytesOf(target);
}

std::string BinaryOfText(const std::string& text) {
    TMemoryStream source, target;
    source.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    source.SetPosition(0);
    ConvertTextToBinary(source, target);
    return BytesOf(target);
}

TBenchDocument Generate(std::string_view name) {
    TBenchObject root = name == "flat"   ? GenerateFlatDocument()
                        : name == "tree" ? GenerateTreeDocument()
                                         : GenerateRichDocument();
    TBenchDocument document;
    document.Properties = CountProperties(root);
    document.Binary = BinaryDescriptionOf(root);
    document.Json = JsonOf(root);
    document.Text = TextOf(document.Binary);
    return document;
}

// A twin is measured against rich as the same content: a twin that is not would make every ratio on it a lie.
TBenchDocument Twin(std::string_view name, const TBenchDocument& rich) {
    TBenchDocument twin = rich;
    if (name == EscapedJsonTwin) {
        twin.Json = AsciiJsonOf(rich.Json);
        if (Utf8JsonOf(twin.Json) != rich.Json)
            throw std::runtime_error("rich-u: the escaped JSON does not hold the content of rich's JSON");
    } else {
        twin.Text = RawUtf8TextOf(rich.Text);
        if (BinaryOfText(twin.Text) != BinaryOfText(rich.Text))
            throw std::runtime_error(
                "rich-raw: the raw UTF-8 text does not read to the binary description of rich's text");
    }
    return twin;
}

TBenchDocument Build(std::string_view name) {
    if (name == EscapedJsonTwin || name == RawTextTwin) return Twin(name, BenchDocument("rich"));
    for (std::string_view generated : GeneratedDocuments)
        if (name == generated) return Generate(name);
    throw std::invalid_argument("no benchmark document is called " + std::string(name));
}

} // namespace

const TBenchDocument& BenchDocument(std::string_view name) {
    static std::map<std::string, std::unique_ptr<TBenchDocument>, std::less<>> documents;
    auto found = documents.find(name);
    if (found == documents.end()) {
        auto document = std::make_unique<TBenchDocument>(Build(name));
        found = documents.emplace(std::string(name), std::move(document)).first;
        // The key outlives every use of the name.
        found->second->Name = found->first;
    }
    return *found->second;
}
