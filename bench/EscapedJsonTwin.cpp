#include "BenchTwins.h"

#include <rapidjson/encodings.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <stdexcept>

namespace {

// The writer is the reader's handler: every value is written again as it is read, in the target's encoding. Read
// with full precision, every number gets back the double that it was written from, and is written the same way.
template <typename TTargetEncoding> std::string RewriteJson(const std::string& json) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, TTargetEncoding> writer(buffer);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(json.c_str());
    if (!reader.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag>(stream, writer))
        throw std::runtime_error("the benchmark's JSON cannot be read again");
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

std::string AsciiJsonOf(const std::string& json) { return RewriteJson<rapidjson::ASCII<>>(json); }

std::string Utf8JsonOf(const std::string& json) { return RewriteJson<rapidjson::UTF8<>>(json); }
