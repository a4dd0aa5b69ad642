#include "DocumentFixtures.h"

#include "runner/items/web/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

using namespace runner::items;

bool makeDocumentFixtures(const QString &path)
{
    const QDir folder(path);
    QFile text(folder.filePath(QStringLiteral("letter.txt")));
    if (!text.open(QIODevice::WriteOnly))
        return false;
    text.write("Dear participant,\nplease read this letter.\n");
    text.close();
    const QString profile = QStringLiteral("-env:UserInstallation=") +
                            QUrl::fromLocalFile(folder.filePath(QStringLiteral(".profile"))).toString();
    for (const QString type : {QStringLiteral("odt"), QStringLiteral("doc")}) {
        QProcess convert;
        convert.start(LibreOffice::program(), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                               type, QStringLiteral("--outdir"), folder.path(), text.fileName()});
        if (!convert.waitForFinished(120000) || !QFileInfo::exists(folder.filePath(QStringLiteral("letter.") + type)))
            return false;
    }
    QFile odt(folder.filePath(QStringLiteral("letter.odt")));
    QFile broken(folder.filePath(QStringLiteral("broken.odt")));
    if (!odt.open(QIODevice::ReadOnly) || !broken.open(QIODevice::WriteOnly))
        return false;
    return broken.write(odt.read(2000)) == 2000;
}
