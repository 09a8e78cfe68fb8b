#include "BenchDocuments.h"

#include "BenchForms.h"
#include "BenchGenerator.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/textwriter/BinaryToText.h"

#include <memory>

namespace {

std::string TextOf(const std::string& binary) {
    TMemoryStream source, target;
    source.WriteBuffer(binary.data(), static_cast<std::int64_t>(binary.size()));
    source.SetPosition(0);
    ConvertBinaryToText(source, target);
    return std::string(reinterpret_cast<const char*>(target.Memory()), static_cast<std::size_t>(target.Size()));
}

TBenchDocument Build(std::size_t index) {
    TBenchObject root = index == 0   ? GenerateFlatDocument()
                        : index == 1 ? GenerateTreeDocument()
                                     : GenerateRichDocument();
    TBenchDocument document;
    document.Name = BenchDocumentNames[index];
    document.Properties = CountProperties(root);
    document.Binary = BinaryDescriptionOf(root);
    document.Json = JsonOf(root);
    document.Text = TextOf(document.Binary);
    return document;
}

} // namespace

const TBenchDocument& BenchDocument(std::size_t index) {
    static std::array<std::unique_ptr<TBenchDocument>, BenchDocumentNames.size()> documents;
    if (!documents[index]) documents[index] = std::make_unique<TBenchDocument>(Build(index));
    return *documents[index];
}
