#include "CheckCommand.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/textreader/TextToBinary.h"

namespace {

// Counts what is written and keeps none of it, so that checking a long text needs no room for its binary form.
class TDiscardStream : public TStream {
public:
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t count) override {
        FSize += count;
        return count;
    }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return FSize; }

private:
    std::int64_t FSize = 0;
};

} // namespace

void RunCheckCommand(TStream& input, TStream&) {
    TDiscardStream discarded;
    ConvertTextToBinary(input, discarded);
}
