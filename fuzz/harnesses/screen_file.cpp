// Screen files: the document model read from the file and written back,
// then the screen built from the file by the form builder and saved again.
#include "fuzz_qt.h"
#include "fuzz_support.h"

#include "domui.h"
#include "formbuilder.h"

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtWidgets/QWidget>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            DomUI ui;
            ui.read(reader);
            if (!reader.hasError()) {
                QByteArray out;
                QXmlStreamWriter writer(&out);
                ui.write(writer);
            }
            break;
        }
    }
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QFormBuilder builder;
    std::unique_ptr<QWidget> screen(builder.load(&in));
    if (screen) {
        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        builder.save(&out, screen.get());
    }
    return 0;
}
