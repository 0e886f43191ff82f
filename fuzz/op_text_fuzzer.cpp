// Feeds arbitrary bytes, line by line, to the reader of operation texts as the fold reads them and to
// loadsOp and applyOp: each line must fail both ways with the same error or fold both ways, and the
// two folds must stand for the same entities. A line that reads is written and read back unchanged.
#include "core/oplog/fold.h"
#include "core/oplog/materialise.h"
#include "core/oplog/op_text_reader.h"
#include "core/oplog/wire.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

using namespace synchro;

namespace {

std::string outcomeOf(const std::function<void()>& apply) {
    try {
        apply();
        return {};
    } catch (const WireError& e) {
        return std::string("WireError: ") + e.what();
    } catch (const TypeError& e) {
        return std::string("TypeError: ") + e.what();
    }
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    FoldState viaText;
    FoldState viaOps;
    OpTextReader reader;
    for (std::size_t start = 0; start <= size;) {
        std::size_t end = start;
        while (end < size && text[end] != '\n')
            ++end;
        const QByteArrayView line(text + start, qsizetype(end - start));
        const std::string expected = outcomeOf([&] { applyOp(viaOps, loadsOp(line)); });
        require(outcomeOf([&] { reader.apply(viaText, line); }) == expected);
        if (expected.empty()) {
            const Op op = loadsOp(line);
            require(deepEq(loadsOp(dumpsOp(op)), op));
        }
        start = end + 1;
    }
    require(viaText.size() == viaOps.size());
    for (std::size_t i = 0; i < viaOps.size(); ++i) {
        require(viaText.at(i).first == viaOps.at(i).first);
        require(materialiseEntity(viaText.at(i).second) == materialiseEntity(viaOps.at(i).second));
        require(viaText.at(i).second.latestStamp() == viaOps.at(i).second.latestStamp());
    }
    const EntityMap a = materialiseStoreNow(viaText);
    const EntityMap b = materialiseStoreNow(viaOps);
    require(a.size() == b.size());
    for (const auto& [gid, m] : b) {
        const MaterialisedEntity* other = a.find(gid);
        require(other && *other == m);
    }
    return 0;
}
