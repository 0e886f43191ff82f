// The stand-in server stores an operation text only when every client can read it.
#include "core/oplog/wire.h"
#include "core/sync/sync_store.h"

#include "support/op_generator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace synchro;

namespace {

// Whether the stand-in server's push takes each text (its strict reader), asked of python3.
std::optional<std::vector<bool>> serverTakes(const std::vector<std::string>& texts) {
    // Looks python3 up on the path; without it the helper returns nullopt and the test skips
    // instead of failing.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    // Each text is sent hex-encoded on its own line, so quotes, backslashes or newlines inside a
    // text cannot split the stream. The script decodes each line back to bytes and then as UTF-8,
    // which is why the caller passes only texts that are valid UTF-8.
    QByteArray input;
    for (const std::string& text : texts)
        input += QByteArray::fromStdString(text).toHex() + '\n';
    QProcess process;
    // The script imports devserver.wire relative to this working directory, which comes from a
    // compile-time definition.
    process.setWorkingDirectory(QStringLiteral(TARVIK_DEVSERVER_DIR));
    // The script prints one line per input line: 1 when loads_readable_op accepts the text and 0
    // when it raises UnreadableOperation. Any other exception ends the script with a non-zero exit
    // code, which the check below reports together with stderr.
    process.start(python, {QStringLiteral("-c"), QStringLiteral(R"(import sys
from devserver import wire
for line in sys.stdin.read().split():
    try:
        wire.loads_readable_op(bytes.fromhex(line).decode("utf-8"))
        print(1)
    except wire.UnreadableOperation:
        print(0)
)")});
    if (!process.waitForStarted())
        return std::nullopt;
    // Closing the write channel gives the script end of file, so its sys.stdin.read() returns and
    // the loop can start.
    process.write(input);
    process.closeWriteChannel();
    // Waits at most 60 seconds. The exit-code and count checks are non-fatal, so the caller still
    // gets whatever was read and asserts the size itself.
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<bool> takes;
    // Blank lines are skipped, including the empty piece after the final newline. Any line other
    // than exactly "1" counts as not taken.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            takes.push_back(line == "1");
    EXPECT_EQ(takes.size(), texts.size());
    return takes;
}

// True when the client's pull parser accepts the text; any std::exception it throws counts as
// unreadable.
bool clientReads(const std::string& text) {
    try {
        loadsPulledOp(QString::fromStdString(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string str(const QByteArray& b) {
    return b.toStdString();
}

// The decoder keeps an error flag across the call. The decoded text is discarded and only that
// flag decides the result.
bool isUtf8(const std::string& text) {
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString unused = decode(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decode.hasError();
}

} // namespace

// Whatever the stand-in server stores, every client can read, so no stored text can stop a pull.
TEST(PulledTexts, TheServerStoresOnlyTextsThisDeviceReads) {
    // Wraps the extra members in an otherwise ordinary edit, so each case differs from a readable
    // operation only by its tail.
    const auto op = [](const std::string& tail) {
        return R"({"kind":"karta.edit","gid":"g_1","opid":"c_1:1",)" + tail + "}";
    };
    // Both readers must reject these: non-finite or overflowing numbers, lone or misordered
    // surrogate escapes in values and in a key, a ts that is text, boolean or array, 512 nested
    // arrays, and a top-level array.
    const std::vector<std::string> unreadable = {
        op(R"("x":NaN)"),
        op(R"("x":Infinity)"),
        op(R"("x":-Infinity)"),
        op(R"("x":1e400)"),
        op(R"("x":)" + std::string(400, '9')),
        op(R"("x":"\ud800")"),
        op(R"("x":"a\udc00")"),
        op(R"("\udbff":1)"),
        op(R"("x":"\ude00\ud83d")"),
        op(R"("ts":"soon")"),
        op(R"("ts":true)"),
        op(R"("ts":[1])"),
        op(R"("x":)" + std::string(512, '[') + std::string(512, ']')),
        R"([{"opid":"c_1:1"}])",
    };
    // Both readers must accept these: a fractional or null ts, an underflowing number, an integer
    // past 64 bits, negative zero, a valid surrogate pair with U+FFFE and U+FFFF, a raw four-byte
    // UTF-8 sequence, and 511 nested arrays, one level fewer than the rejected case.
    const std::vector<std::string> readable = {
        op(R"("ts":1.5)"),
        op(R"("ts":null)"),
        op(R"("x":1e-400,"y":18446744073709551616,"z":-0.0)"),
        op(R"("x":"\ud83d\ude00 \ufffe \uffff")"),
        op("\"x\":\"\xf0\x9f\x98\x80\""),
        op(R"("x":)" + std::string(511, '[') + std::string(511, ']')),
    };
    // The fixed cases come first, so an index below unreadable.size() marks an unreadable case,
    // the next readable.size() indices mark readable ones, and the generated texts follow.
    std::vector<std::string> texts = unreadable;
    texts.insert(texts.end(), readable.begin(), readable.end());
    // And damaged texts of every shape, as far as they can travel in XML at all.
    const char damage[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0',
                           '9', 'e',  '-', '.', 'u', 'n', 'N', 'I'};
    // A fixed seed gives the same damaged texts on every run.
    std::mt19937_64 rng(91);
    // Two random bytes of each serialised operation are overwritten with characters that matter to
    // JSON; both overwrites may hit the same position.
    for (const Op& generated : testgen::concurrentOps(300, 7)) {
        std::string text = str(dumpsOp(generated));
        for (int k = 0; k < 2; ++k)
            text[rng() % text.size()] = damage[rng() % sizeof damage];
        // Every damage character is ASCII, so only an overwrite that lands inside a multi-byte
        // character makes a text invalid UTF-8, and such texts are dropped.
        if (isUtf8(text))
            texts.push_back(text);
    }
    const auto takes = serverTakes(texts);
    if (!takes)
        GTEST_SKIP() << "python3 not found";
    // This check is fatal because the loop below indexes takes by each text's position.
    ASSERT_EQ(takes->size(), texts.size());
    int taken = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A failure message shows the first 120 characters of the text.
        SCOPED_TRACE(texts[i].substr(0, 120));
        if (i < unreadable.size()) {
            EXPECT_FALSE(clientReads(texts[i]));
            EXPECT_FALSE((*takes)[i]);
        } else if (i < unreadable.size() + readable.size()) {
            EXPECT_TRUE(clientReads(texts[i]));
            EXPECT_TRUE((*takes)[i]);
        } else if ((*takes)[i]) {
            EXPECT_TRUE(clientReads(texts[i]));
            ++taken;
        }
    }
    // Requires more than 20 damaged texts to be taken, so the one-way check above cannot pass
    // while testing nothing.
    EXPECT_GT(taken, 20);
}
