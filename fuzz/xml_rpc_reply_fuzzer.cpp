// Feeds arbitrary bytes to the reply decoder: it must either decode them or throw XmlRpcError.
#include "core/remote/my_xml_rpc.h"

#include <QXmlStreamWriter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const remote::XmlRpcResponse response = remote::MyXmlRpc::decodeResponseBody(body);
        if (const auto* value = std::get_if<remote::XmlRpcValue>(&response)) {
            (void)value->toString();
            QString out;
            QXmlStreamWriter writer(&out);
            remote::MyXmlRpc::encode(writer, *value);
        }
    } catch (const remote::XmlRpcError&) {
    }
    return 0;
}
