/*
 * Builds an in-memory tree from XML-RPC bytes in one pass of QXmlStreamReader, attaching each
 * start element and each run of character data to the innermost element still open. Size and both
 * nesting depths are checked as the stream goes, so a reply that is too large or nested too deeply
 * throws before the tree grows further.
 */
#include "core/remote/xml_tree.h"

#include "core/remote/remote_errors.h"

#include <QXmlStreamReader>

#include <array>

namespace remote {

const XmlNode* XmlNode::firstChildElement(QLatin1String childName) const {
    for (const XmlNode& child : children)
        if (child.isElement() && (childName.isEmpty() || child.name == childName))
            return &child;
    return nullptr;
}

QString XmlNode::innerText() const {
    // A text node gives its own text, and an element joins its children's results in document
    // order, so an element with no text below it gives an empty string.
    if (isText())
        return text;
    QString out;
    for (const XmlNode& child : children)
        out += child.innerText();
    return out;
}

namespace {

// Element names of XML-RPC documents share one string each instead of one allocation per element.
QString internedName(QStringView name) {
    // A copy of one of these strings shares its data; any other name is allocated from the
    // reader's view.
    static const std::array<QString, 18> known = {
        QStringLiteral("methodResponse"), QStringLiteral("methodCall"), QStringLiteral("methodName"),
        QStringLiteral("params"),         QStringLiteral("param"),      QStringLiteral("value"),
        QStringLiteral("fault"),          QStringLiteral("struct"),     QStringLiteral("member"),
        QStringLiteral("name"),           QStringLiteral("array"),      QStringLiteral("data"),
        QStringLiteral("string"),         QStringLiteral("int"),        QStringLiteral("i4"),
        QStringLiteral("double"),         QStringLiteral("boolean"),    QStringLiteral("base64"),
    };
    for (const QString& k : known)
        if (k == name)
            return k;
    return name.toString();
}

} // namespace

XmlDocument parseXml(const QByteArray& utf8, const XmlLimits& limits) {
    // With the default 64 MiB limit the message reads 64, and the check runs before any decoding.
    if (utf8.size() > limits.maxBytes)
        throw XmlRpcError(
            QStringLiteral("The XML reply is larger than %1 MiB").arg(limits.maxBytes / (1024 * 1024)));

    XmlDocument doc;
    QXmlStreamReader reader(QString::fromUtf8(utf8));
    // open holds the root plus every element not yet closed, each of them the last child of its
    // parent; pushing into a parent's children moves only closed siblings, so these pointers stay
    // valid.
    std::vector<XmlNode*> open{&doc.root};
    int valueDepth = 0;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // A new element's depth equals open.size(), since the root takes one entry.
            if (int(open.size()) > limits.maxElementDepth)
                throw XmlRpcError(QStringLiteral("The XML reply nests elements deeper than %1 levels")
                                      .arg(limits.maxElementDepth));
            XmlNode element;
            element.name = internedName(reader.name());
            if (element.name == QLatin1String("value") && ++valueDepth > limits.maxValueDepth)
                throw XmlRpcError(QStringLiteral("The XML reply nests values deeper than %1 levels")
                                      .arg(limits.maxValueDepth));
            XmlNode* parent = open.back();
            parent->children.push_back(std::move(element));
            open.push_back(&parent->children.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.back()->name == QLatin1String("value"))
                --valueDepth;
            open.pop_back();
            break;
        case QXmlStreamReader::Characters: {
            XmlNode* parent = open.back();
            // Consecutive Characters tokens under one element are joined into one text node.
            if (!parent->children.empty() && parent->children.back().isText()) {
                parent->children.back().text += reader.text();
            } else {
                XmlNode text;
                text.kind = XmlNode::Kind::Text;
                text.text = reader.text().toString();
                parent->children.push_back(std::move(text));
            }
            break;
        }
        default:
            break;
        }
    }
    // atEnd also turns true when the reader stops on an error, so a malformed document ends the
    // loop and is reported here.
    if (reader.hasError())
        throw XmlRpcError(QStringLiteral("The reply is not well-formed XML: %1 (line %2, column %3)")
                              .arg(reader.errorString())
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber()));
    return doc;
}

} // namespace remote
