// panel-text-stream BYTES: writes a description text of about BYTES bytes to standard output as it goes, so that
// a reader fed from a pipe never sees it whole. The content follows the benchmarks' common property mix.
#include "BenchGenerator.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> Identifiers = {"clBtnFace", "clWindow",  "alClient",
                                                         "bvRaised",  "crDefault", "taCenter"};
// No apostrophe is among these, so a caption never needs one doubled.
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

// The roll sets the mix in percent: 40 numbers, 20 identifiers, 15 strings, 10 Booleans, 10 sets
// and 5 binary values. A roll of 62, for one, gives a Caption. The index keeps names within a
// panel distinct.
void AppendProperty(std::string& out, TBenchRandom& random, int index) {
    std::int64_t roll = random.Between(0, 99);
    std::string suffix = std::to_string(index);
    out += "    ";
    if (roll < 40) {
        out += "Width" + suffix + " = " + std::to_string(random.Between(-100, 2000));
    } else if (roll < 60) {
        out += "Color" + suffix + " = ";
        out += Identifiers[random.Next() % Identifiers.size()];
    } else if (roll < 75) {
        out += "Caption" + suffix + " = '";
        for (std::int64_t n = random.Between(8, 16); n > 0; --n) out += Letters[random.Next() % Letters.size()];
        out += '\'';
    } else if (roll < 85) {
        out += "Visible" + suffix + (random.Next() % 2 ? " = True" : " = False");
    } else if (roll < 95) {
        out += "Anchors" + suffix + (random.Next() % 2 ? " = [akLeft, akTop]" : " = [fsBold, fsItalic, fsUnderline]");
    } else {
        out += "Data" + suffix + " = {\r\n      ";
        static constexpr char Digits[] = "0123456789ABCDEF";
        // Two digits make a byte, so the 64 digits hold 32 bytes.
        for (int i = 0; i < 64; ++i) out += Digits[random.Next() % 16];
        out += '}';
    }
    out += "\r\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: panel-text-stream BYTES\n", stderr);
        return 2;
    }
    // An argument that is no number gives 0, and only the form without panels is written.
    const unsigned long long target = std::strtoull(argv[1], nullptr, 10);
    TBenchRandom random(20261220);
    std::string chunk = "object Form1: TForm\r\n";
    unsigned long long written = 0;
    // Counts the pending chunk too. Panels are written whole, so the output may pass the target by
    // part of a panel and the closing end.
    for (long child = 1; written + chunk.size() < target; ++child) {
        chunk += "  object Panel" + std::to_string(child) + ": TPanel\r\n";
        for (int i = 0; i < 10; ++i) AppendProperty(chunk, random, i);
        chunk += "  end\r\n";
        // Handing the text on at 1 MiB keeps memory bounded, however large the target.
        if (chunk.size() >= (1u << 20)) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size()) return 1;
            written += chunk.size();
            chunk.clear();
        }
    }
    chunk += "end\r\n";
    if (std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size()) return 1;
    // Buffered bytes may fail only when flushed, so the exit code waits for that.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
