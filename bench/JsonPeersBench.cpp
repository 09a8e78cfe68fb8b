// The JSON libraries that a user would otherwise pick, on the JSON text equivalent to each document.
#include "BenchSupport.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

namespace {

void RapidJsonWriter(benchmark::State& state, const TBenchDocument& document) {
    rapidjson::Document dom;
    dom.Parse(document.Json.data(), document.Json.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        dom.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    ReportWork(state, bytes, document.Properties);
}

void NlohmannDump(benchmark::State& state, const TBenchDocument& document) {
    nlohmann::json dom = nlohmann::json::parse(document.Json);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = dom.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    ReportWork(state, bytes, document.Properties);
}

void RapidJsonSax(benchmark::State& state, const TBenchDocument& document) {
    for (auto _ : state) {
        rapidjson::Reader reader;
        rapidjson::BaseReaderHandler<> handler;
        rapidjson::StringStream stream(document.Json.c_str());
        if (!reader.Parse(stream, handler)) state.SkipWithError("RapidJSON refused the text");
    }
    ReportWork(state, document.Json.size(), document.Properties);
}

void RapidJsonDom(benchmark::State& state, const TBenchDocument& document) {
    for (auto _ : state) {
        rapidjson::Document dom;
        dom.Parse(document.Json.data(), document.Json.size());
        if (dom.HasParseError()) state.SkipWithError("RapidJSON refused the text");
        benchmark::DoNotOptimize(dom.MemberCount());
    }
    ReportWork(state, document.Json.size(), document.Properties);
}

void NlohmannParse(benchmark::State& state, const TBenchDocument& document) {
    for (auto _ : state) {
        nlohmann::json dom = nlohmann::json::parse(document.Json);
        benchmark::DoNotOptimize(dom.size());
    }
    ReportWork(state, document.Json.size(), document.Properties);
}

// Touches every value, so that nothing is left unread.
std::size_t Walk(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY: {
        std::size_t sum = 1;
        simdjson::dom::array array = element.get_array().value_unsafe();
        for (simdjson::dom::element item : array) sum += Walk(item);
        return sum;
    }
    case element_type::OBJECT: {
        std::size_t sum = 1;
        simdjson::dom::object object = element.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair field : object) sum += field.key.size() + Walk(field.value);
        return sum;
    }
    case element_type::STRING: return element.get_string().value_unsafe().size();
    case element_type::INT64: return static_cast<std::size_t>(element.get_int64().value_unsafe());
    case element_type::UINT64: return static_cast<std::size_t>(element.get_uint64().value_unsafe());
    case element_type::DOUBLE: return element.get_double().value_unsafe() > 0;
    case element_type::BOOL: return element.get_bool().value_unsafe();
    case element_type::NULL_VALUE: return 0;
    }
    return 0;
}

void SimdJsonDom(benchmark::State& state, const TBenchDocument& document) {
    // A user keeps the parser and the padded text between parses, as the library recommends.
    simdjson::dom::parser parser;
    simdjson::padded_string text(document.Json);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the text");
            break;
        }
        benchmark::DoNotOptimize(Walk(root));
    }
    ReportWork(state, document.Json.size(), document.Properties);
}

const bool Registered = [] {
    RegisterPerDocument("write", "rapidjson", RapidJsonWriter);
    RegisterPerDocument("write", "nlohmann", NlohmannDump);
    RegisterPerDocument("read", "rapidjson-sax", RapidJsonSax);
    RegisterPerDocument("read", "rapidjson-dom", RapidJsonDom);
    RegisterPerDocument("read", "nlohmann", NlohmannParse);
    RegisterPerDocument("read", "simdjson-dom", SimdJsonDom);
    return true;
}();

} // namespace
