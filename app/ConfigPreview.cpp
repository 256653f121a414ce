/*
 * Streams the configuration file through QXmlStreamReader and builds one text line per element. An
 * open element's line is held back until a child starts or the element ends, so its text content
 * can still be appended. Depth sets the indent at four spaces per level.
 */
#include "app/ConfigPreview.h"

#include <QFile>
#include <QXmlStreamReader>

#include "dialogs/logic/KeyValueRows.h"
#include "ui/QtText.h"

namespace zel {

namespace {

const QString kIndent = QStringLiteral("    ");
const QString kSecretMask = QStringLiteral("********");

// An element is secret when it has an id attribute and IsSecretParameter accepts that id.
bool IsSecretElement(const QXmlStreamAttributes& attributes) {
    return attributes.hasAttribute(QStringLiteral("id")) &&
           IsSecretParameter(S(attributes.value(QStringLiteral("id")).toString()));
}

}  // namespace

PreviewText ConfigPreviewText(const QString& configFile) {
    QFile file(configFile);
    // An unreadable file gives empty text and Ok false.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader reader(&file);
    PreviewText preview;
    QString line;  // the open element's line, until its children or its end show
    int depth = 0;
    const auto flush = [&] {
        if (!line.isEmpty()) preview.Text += line + QLatin1Char('\n');
        line.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                // The parent's pending line is written before the child's line begins.
                flush();
                line = kIndent.repeated(depth) + reader.name().toString();
                const QXmlStreamAttributes attributes = reader.attributes();
                const bool secret = IsSecretElement(attributes);
                for (const QXmlStreamAttribute& attribute : attributes) {
                    QString value = attribute.value().toString();
                    // Only the value attribute is masked, and only when it is not empty, so an
                    // unset secret still shows as empty.
                    if (secret && attribute.name() == QStringLiteral("value") && !value.isEmpty())
                        value = kSecretMask;
                    line += QStringLiteral("  %1=\"%2\"").arg(attribute.name(), value);
                }
                ++depth;
                break;
            }
            case QXmlStreamReader::EndElement:
                flush();
                --depth;
                break;
            case QXmlStreamReader::Characters:
                // Text is appended only while its element's line is still pending. Text after a
                // child element, whose end has already flushed the line, is dropped, and
                // whitespace-only text is skipped.
                if (!reader.isWhitespace() && !line.isEmpty())
                    line += QStringLiteral("  ") + reader.text().toString().trimmed();
                break;
            default:
                break;
        }
    }
    flush();
    // A parse error or a file with no elements gives Ok false; any text built before an error is
    // still returned.
    preview.Ok = !reader.hasError() && !preview.Text.isEmpty();
    return preview;
}

}  // namespace zel
