#include "BenchGenerator.h"

#include <array>
#include <cmath>
#include <string_view>

namespace {

constexpr std::uint64_t Seed = 20261220;

template <std::size_t N> std::string_view Pick(TBenchRandom& random, const std::array<std::string_view, N>& choices) {
    return choices[random.Next() % N];
}

constexpr std::array<std::string_view, 16> Identifiers = {
    "clBtnFace", "clWindow",    "clWindowText", "clRed",     "clNavy",      "clHighlight", "alClient",
    "alTop",     "bvRaised",    "bvLowered",    "crDefault", "crHandPoint", "taCenter",    "poMainFormCenter",
    "bsSingle",  "Button1Click"};
constexpr std::array<std::string_view, 4> Anchors = {"akLeft", "akTop", "akRight", "akBottom"};
constexpr std::array<std::string_view, 4> FontStyles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::string_view AsciiLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

TBenchValue Integer(std::int64_t value) {
    TBenchValue v;
    v.Kind = TBenchKind::Integer;
    v.Integer = value;
    return v;
}

TBenchValue Textual(TBenchKind kind, std::string text) {
    TBenchValue v;
    v.Kind = kind;
    v.Text = std::move(text);
    return v;
}

TBenchValue Floating(TBenchKind kind, double value) {
    TBenchValue v;
    v.Kind = kind;
    v.Float = value;
    return v;
}

std::string AsciiString(TBenchRandom& random, int minLength, int maxLength) {
    std::string text(static_cast<std::size_t>(random.Between(minLength, maxLength)), ' ');
    for (char& c : text) c = AsciiLetters[random.Next() % AsciiLetters.size()];
    return text;
}

TBenchValue SetValue(TBenchRandom& random) {
    const auto& universe = random.Next() % 2 ? Anchors : FontStyles;
    TBenchValue v;
    v.Kind = TBenchKind::Set;
    std::size_t first = random.Next() % 4;
    std::size_t count = static_cast<std::size_t>(random.Between(2, 3));
    for (std::size_t i = 0; i < count; ++i) v.Members.emplace_back(universe[(first + i) % 4]);
    return v;
}

TBenchValue BinaryValue(TBenchRandom& random, int length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    for (char& c : bytes) c = static_cast<char>(random.Next());
    return Textual(TBenchKind::Binary, std::move(bytes));
}

// The common mix: 40 % integers, 20 % identifiers, 15 % strings, 10 % booleans, 10 % sets, 5 % binary data.
TBenchProperty MixedProperty(TBenchRandom& random, std::size_t index) {
    std::int64_t roll = random.Between(0, 99);
    std::string suffix = std::to_string(index);
    if (roll < 40) return {"Width" + suffix, Integer(random.Between(-100, 2000))};
    if (roll < 60) return {"Color" + suffix, Textual(TBenchKind::Ident, std::string(Pick(random, Identifiers)))};
    if (roll < 75) return {"Caption" + suffix, Textual(TBenchKind::String, AsciiString(random, 8, 16))};
    if (roll < 85) {
        TBenchValue v;
        v.Kind = TBenchKind::Boolean;
        v.Integer = static_cast<std::int64_t>(random.Next() % 2);
        return {"Visible" + suffix, v};
    }
    if (roll < 95) return {"Anchors" + suffix, SetValue(random)};
    return {"Data" + suffix, BinaryValue(random, 32)};
}

// Words that give the writer every kind of string piece: runs, apostrophes, line breaks, characters that take
// two, three and four bytes in UTF-8.
constexpr std::array<std::string_view, 16> Words = {"Panel",
                                                    "caption",
                                                    "It's",
                                                    "value",
                                                    "\xE4\xBF\x9D\xE5\xAD\x98",
                                                    "\xE8\xAA\xAD\xE3\x81\xBF\xE5\x87\xBA\xE3\x81\x97",
                                                    "\xE3\x83\x91\xE3\x83\x8D\xE3\x83\xAB",
                                                    "\r\n",
                                                    "caf\xC3\xA9",
                                                    "\xF0\x9F\x98\x80",
                                                    "width",
                                                    "\t",
                                                    "the panel's",
                                                    "\xE8\xA8\xAD\xE5\xAE\x9A\xE5\x80\xA4",
                                                    "colour",
                                                    "\xC3\x9C"
                                                    "ber"};

std::string LongString(TBenchRandom& random, int minLength, int maxLength) {
    std::size_t length = static_cast<std::size_t>(random.Between(minLength, maxLength));
    std::string text;
    while (text.size() < length) {
        if (!text.empty()) text += ' ';
        text += Pick(random, Words);
    }
    return text;
}

// Integers, fractions, large and tiny magnitudes, negatives and zero.
double AnyDouble(TBenchRandom& random) {
    switch (random.Next() % 6) {
    case 0: return static_cast<double>(random.Between(-1000, 1000));
    case 1: return 1.0 / static_cast<double>(random.Between(1, 1000));
    case 2: return (random.Fraction() - 0.5) * std::pow(10.0, static_cast<double>(random.Between(-6, 15)));
    case 3: return random.Fraction() * std::pow(10.0, static_cast<double>(random.Between(17, 300)));
    case 4: return -random.Fraction() * std::pow(10.0, static_cast<double>(random.Between(-300, -5)));
    default: return 0.0;
    }
}

// Exactly representable in single precision, over its whole range.
double AnySingle(TBenchRandom& random) {
    double value = (random.Fraction() - 0.5) * std::pow(10.0, static_cast<double>(random.Between(-30, 30)));
    return static_cast<float>(value);
}

TBenchValue ListValue(TBenchRandom& random) {
    TBenchValue v;
    v.Kind = TBenchKind::List;
    std::int64_t count = random.Between(3, 6);
    for (std::int64_t i = 0; i < count; ++i) {
        switch (random.Next() % 4) {
        case 0: v.Items.push_back(Integer(random.Between(-100000, 100000))); break;
        case 1: v.Items.push_back(Floating(TBenchKind::Extended, AnyDouble(random))); break;
        case 2: v.Items.push_back(Textual(TBenchKind::Ident, std::string(Pick(random, Identifiers)))); break;
        default: v.Items.push_back(Textual(TBenchKind::String, LongString(random, 5, 40))); break;
        }
    }
    return v;
}

TBenchValue StringList(TBenchRandom& random) {
    TBenchValue v;
    v.Kind = TBenchKind::List;
    std::int64_t count = random.Between(2, 5);
    for (std::int64_t i = 0; i < count; ++i) v.Items.push_back(Textual(TBenchKind::String, LongString(random, 5, 40)));
    return v;
}

TBenchValue CollectionValue(TBenchRandom& random) {
    TBenchValue v;
    v.Kind = TBenchKind::Collection;
    std::int64_t count = random.Between(2, 4);
    for (std::int64_t i = 0; i < count; ++i)
        v.CollectionItems.push_back({{"Width", Integer(random.Between(10, 400))},
                                     {"Title", Textual(TBenchKind::String, LongString(random, 3, 20))},
                                     {"Factor", Floating(TBenchKind::Extended, AnyDouble(random))}});
    return v;
}

TBenchObject RichChild(TBenchRandom& random, std::size_t index) {
    TBenchObject child{"TRichItem", "Item" + std::to_string(index), {}, {}};
    auto& p = child.Properties;
    p.push_back({"Caption", Textual(TBenchKind::String, LongString(random, 70, 300))});
    p.push_back({"Hint", Textual(TBenchKind::String, LongString(random, 70, 300))});
    p.push_back({"Ratio", Floating(TBenchKind::Extended, AnyDouble(random))});
    p.push_back({"Scale", Floating(TBenchKind::Double, AnyDouble(random))});
    p.push_back({"Opacity", Floating(TBenchKind::Single, AnySingle(random))});
    TBenchValue price;
    price.Kind = TBenchKind::Currency;
    price.Integer = random.Between(-1000000000000, 1000000000000);
    p.push_back({"Price", price});
    p.push_back({"Stamp", Floating(TBenchKind::Date, 36000.0 + random.Fraction() * 14000.0)});
    p.push_back({"Lines.Strings", StringList(random)});
    p.push_back({"Points", ListValue(random)});
    p.push_back({"Columns", CollectionValue(random)});
    return child;
}

} // namespace

TBenchObject GenerateFlatDocument() {
    TBenchRandom random(Seed);
    TBenchObject root{"TForm", "Form1", {}, {}};
    root.Properties.reserve(200000);
    for (std::size_t i = 0; i < 200000; ++i) root.Properties.push_back(MixedProperty(random, i));
    return root;
}

TBenchObject GenerateTreeDocument() {
    TBenchRandom random(Seed + 1);
    TBenchObject root{"TForm", "Form1", {}, {}};
    root.Children.reserve(20000);
    for (std::size_t i = 0; i < 20000; ++i) {
        TBenchObject child{"TPanel", "Panel" + std::to_string(i + 1), {}, {}};
        for (std::size_t j = 0; j < 10; ++j) child.Properties.push_back(MixedProperty(random, j));
        root.Children.push_back(std::move(child));
    }
    return root;
}

TBenchObject GenerateRichDocument() {
    TBenchRandom random(Seed + 2);
    TBenchObject root{"TForm", "Form1", {}, {}};
    root.Children.reserve(10000);
    for (std::size_t i = 0; i < 10000; ++i) root.Children.push_back(RichChild(random, i + 1));
    return root;
}
