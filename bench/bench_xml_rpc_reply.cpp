/*
 * Times remote::MyXmlRpc::decodeResponseBody on three XML-RPC method responses built in memory:
 * one struct with many int members, a sync_pull page of escaped operation texts with seq and more
 * members, and a large base64 backup split into lines. Each body is built once before timing and
 * then decoded over and over by decode, which reports bytes per second. The backup case passes its
 * own size limit instead of remote::kMaxReplyBytes.
 */
#include "core/oplog/wire.h"
#include "core/remote/my_xml_rpc.h"

#include "support/op_generator.h"

#include <benchmark/benchmark.h>

namespace {

// Wraps one value's XML in the single-parameter methodResponse envelope that all three bodies
// share.
QByteArray response(const QByteArray& value) {
    return "<?xml version='1.0'?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

// One struct of `members` members, each an int.
QByteArray wideStruct(int members) {
    QByteArray value = "<struct>";
    for (int i = 0; i < members; ++i)
        value += "<member><name>m" + QByteArray::number(i) + "</name><value><int>" + QByteArray::number(i) +
                 "</int></value></member>";
    return response(value + "</struct>");
}

// A sync_pull page: `count` operation texts, escaped as the stand-in server writes them (only '&',
// '<' and '>').
QByteArray pullPage(std::size_t count) {
    QByteArray ops;
    for (const synchro::Op& op : testgen::realisticLog(count, 7))
        ops += "<value><string>" +
               synchro::dumpsOp(op).replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;") +
               "</string></value>";
    return response("<struct><member><name>ops</name><value><array><data>" + ops +
                    "</data></array></value></member><member><name>seq</name><value><int>" +
                    QByteArray::number(qint64(count)) +
                    "</int></value></member><member><name>more</name><value><boolean>0</boolean></value>"
                    "</member></struct>");
}

// A get_db_backup answer of `mib` MiB of file, in base64 lines of 76 characters.
QByteArray backup(int mib) {
    // The bytes come from a multiplicative pattern of the index, so the file varies across its
    // length instead of being uninitialised or constant.
    QByteArray file(mib * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char((i * 2654435761u) >> 13);
    const QByteArray plain = file.toBase64();
    QByteArray lines;
    // Reserves one newline per 76 characters plus one. For example, 100 base64 characters become
    // lines of 76 and 24 characters, which is 102 bytes.
    lines.reserve(plain.size() + plain.size() / 76 + 1);
    for (qsizetype at = 0; at < plain.size(); at += 76)
        lines += plain.mid(at, 76) + '\n';
    return response("<base64>" + lines + "</base64>");
}

void decode(benchmark::State& state, const QByteArray& body, qint64 limit = remote::kMaxReplyBytes) {
    for (auto _ : state)
        benchmark::DoNotOptimize(remote::MyXmlRpc::decodeResponseBody(body, limit));
    state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_DecodeWideStruct(benchmark::State& state) {
    decode(state, wideStruct(int(state.range(0))));
}
BENCHMARK(BM_DecodeWideStruct)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_DecodePullPage(benchmark::State& state) {
    decode(state, pullPage(std::size_t(state.range(0))));
}
BENCHMARK(BM_DecodePullPage)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DecodeBackup(benchmark::State& state) {
    // The 512 MiB limit lets the body through: 48 MiB of file encodes to 64 MiB of base64, plus
    // one newline per 76 characters, which is about 65 MiB.
    decode(state, backup(int(state.range(0))), qint64(512) * 1024 * 1024);
}
BENCHMARK(BM_DecodeBackup)->Arg(48)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
