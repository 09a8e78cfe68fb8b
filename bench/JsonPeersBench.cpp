// The JSON libraries that a user would otherwise pick, on the JSON text equivalent to each document.
#include "BenchSupport.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

namespace {

// Each pass stands in a function of its own, apart from its set-up, so that bench/instructions.sh can count it.
[[gnu::noinline]] std::size_t PassRapidJsonWriter(const rapidjson::Document& dom) {
    // The buffer is made afresh here, so each pass also pays for growing it from empty.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    dom.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
    return buffer.GetSize();
}

[[gnu::noinline]] std::size_t PassNlohmannDump(const nlohmann::json& dom) {
    // Without an indent argument dump writes compact text, as RapidJSON's plain Writer does.
    std::string text = dom.dump();
    benchmark::DoNotOptimize(text.data());
    return text.size();
}

// RapidJSON's default reading of numbers may miss the nearest double; its full precision finds it, as our
// reader and the other peers do.
template <unsigned Flags> [[gnu::noinline]] bool PassRapidJsonSax(const std::string& json) {
    rapidjson::Reader reader;
    // The base handler accepts each event and keeps nothing, so the pass covers the parse alone,
    // with no tree built.
    rapidjson::BaseReaderHandler<> handler;
    // StringStream takes no length: it reads up to the closing 0 that c_str guarantees.
    rapidjson::StringStream stream(json.c_str());
    return static_cast<bool>(reader.Parse<Flags>(stream, handler));
}

// Covers freeing the tree as well as building it, since dom dies at the end of the pass.
template <unsigned Flags> [[gnu::noinline]] bool PassRapidJsonDom(const std::string& json) {
    rapidjson::Document dom;
    dom.Parse<Flags>(json.data(), json.size());
    // MemberCount may be called only on an object, so a root of another kind, or the null left by
    // a failed parse, yields 0.
    benchmark::DoNotOptimize(dom.IsObject() ? dom.MemberCount() : 0);
    return !dom.HasParseError();
}

// There is no result to check: parse throws on malformed text, where the RapidJSON and simdjson
// passes return false.
[[gnu::noinline]] void PassNlohmannParse(const std::string& json) {
    nlohmann::json dom = nlohmann::json::parse(json);
    benchmark::DoNotOptimize(dom.size());
}

// The tree is built once before the timed loop, so only the writing is measured. The bytes
// reported are those the last pass wrote, which need not equal the length of document.Json.
void RapidJsonWriter(benchmark::State& state, const TBenchDocument& document) {
    rapidjson::Document dom;
    dom.Parse(document.Json.data(), document.Json.size());
    std::size_t bytes = 0;
    for (auto _ : state) bytes = PassRapidJsonWriter(dom);
    ReportWork(state, bytes, document.Properties);
}

void NlohmannDump(benchmark::State& state, const TBenchDocument& document) {
    nlohmann::json dom = nlohmann::json::parse(document.Json);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = PassNlohmannDump(dom);
    ReportWork(state, bytes, document.Properties);
}

template <unsigned Flags> void RapidJsonSax(benchmark::State& state, const TBenchDocument& document) {
    for (auto _ : state)
        if (!PassRapidJsonSax<Flags>(document.Json)) state.SkipWithError("RapidJSON refused the text");
    ReportWork(state, document.Json.size(), document.Properties);
}

template <unsigned Flags> void RapidJsonDom(benchmark::State& state, const TBenchDocument& document) {
    for (auto _ : state)
        if (!PassRapidJsonDom<Flags>(document.Json)) state.SkipWithError("RapidJSON refused the text");
    ReportWork(state, document.Json.size(), document.Properties);
}

void NlohmannParse(benchmark::State& state, const TBenchDocument& document) {
    for (auto _ : state) PassNlohmannParse(document.Json);
    ReportWork(state, document.Json.size(), document.Properties);
}

// Touches every value, so that nothing is left unread.
std::size_t Walk(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    // The switch has settled the type, which is what lets the cases use value_unsafe without
    // looking at an error. Containers recurse, so the stack grows with the nesting of the
    // document.
    switch (element.type()) {
    case element_type::ARRAY: {
        // Starts at 1 so that an empty container counts too. For {"a":[true,null]} the array gives
        // 1 + 1 + 0 = 2, and the object 1 + 1 for its key + 2 = 4.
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
    // A negative number wraps round to a large unsigned one; the sum only has to depend on the
    // value.
    case element_type::INT64: return static_cast<std::size_t>(element.get_int64().value_unsafe());
    case element_type::UINT64: return static_cast<std::size_t>(element.get_uint64().value_unsafe());
    // Compared rather than cast, as casting a double that std::size_t cannot hold is undefined.
    case element_type::DOUBLE: return element.get_double().value_unsafe() > 0;
    case element_type::BOOL: return element.get_bool().value_unsafe();
    case element_type::NULL_VALUE: return 0;
    }
    return 0;
}

// The root element points into storage that the parser owns and reuses, so Walk has to finish
// before the next parse with the same parser.
[[gnu::noinline]] bool PassSimdJsonDom(simdjson::dom::parser& parser, const simdjson::padded_string& text) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) return false;
    benchmark::DoNotOptimize(Walk(root));
    return true;
}

void SimdJsonDom(benchmark::State& state, const TBenchDocument& document) {
    // A user keeps the parser and the padded text between parses, as the library recommends.
    simdjson::dom::parser parser;
    // Copies the text once, with the spare bytes behind it that simdjson may read past the end.
    simdjson::padded_string text(document.Json);
    for (auto _ : state) {
        if (!PassSimdJsonDom(parser, text)) {
            state.SkipWithError("simdjson refused the text");
            break;
        }
    }
    ReportWork(state, document.Json.size(), document.Properties);
}

// Registration is a side effect of initialising this constant at program start; the returned true
// only gives it a value.
const bool Registered = [] {
    RegisterPerDocument("write", "rapidjson", RapidJsonWriter);
    RegisterPerDocument("write", "nlohmann", NlohmannDump);
    // The readers also take rich's twin with \u escapes, the same content with the same work on escapes as ours.
    RegisterPerDocument("read", "rapidjson-sax", RapidJsonSax<rapidjson::kParseDefaultFlags>, {EscapedJsonTwin});
    RegisterPerDocument("read", "rapidjson-sax-exact", RapidJsonSax<rapidjson::kParseFullPrecisionFlag>,
                        {EscapedJsonTwin});
    RegisterPerDocument("read", "rapidjson-dom", RapidJsonDom<rapidjson::kParseDefaultFlags>, {EscapedJsonTwin});
    RegisterPerDocument("read", "rapidjson-dom-exact", RapidJsonDom<rapidjson::kParseFullPrecisionFlag>,
                        {EscapedJsonTwin});
    RegisterPerDocument("read", "nlohmann", NlohmannParse, {EscapedJsonTwin});
    RegisterPerDocument("read", "simdjson-dom", SimdJsonDom, {EscapedJsonTwin});
    return true;
}();

} // namespace
