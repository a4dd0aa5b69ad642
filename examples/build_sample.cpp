// Builds the sample experiment's files from its text description:
//   build_sample <description.json> <output folder>
// The documents are created by the suite's own creation code, then filled
// row by row through the database layer; the pictures are drawn here, so the
// sample carries no binary file of unknown origin.

#include "docfiles/DocumentSchema.h"
#include "docfiles/FileOperations.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <stdexcept>

namespace {

using docfiles::DocumentKind;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// A name of a file inside the sample folder, never a path that leaves it.
QString plainFileName(const QJsonObject &object)
{
    const QString name = object.value(QLatin1String("file")).toString();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')))
        fail(QStringLiteral("Not a plain file name: '") + name + QStringLiteral("'."));
    return name;
}

QVariantMap fieldValues(const QJsonObject &object)
{
    QVariantMap values;
    for (auto it = object.begin(); it != object.end(); ++it)
        values.insert(it.key(), it.value().toVariant());
    return values;
}

void buildDocument(const QJsonObject &description, const QString &folder)
{
    const QString name = plainFileName(description);
    const QString kindText = description.value(QLatin1String("kind")).toString();
    DocumentKind kind;
    if (kindText == QLatin1String("experiment"))
        kind = DocumentKind::Experiment;
    else if (kindText == QLatin1String("questionnaire"))
        kind = DocumentKind::Questionnaire;
    else
        fail(name + QStringLiteral(": kind must be \"experiment\" or \"questionnaire\"."));

    const QString path = QDir(folder).filePath(name);
    docfiles::FileOperations::CreateDocumentFile(path, kind, 0);
    platform::Database db = platform::Database::open(path);
    db.beginTransaction();
    const QString infoTable = docfiles::DocumentSchema::infoTableName(kind);
    platform::Recordset info = db.openTable(infoTable);
    db.updateRow(infoTable, info.value(QStringLiteral("ID")).toLongLong(),
                 fieldValues(description.value(QLatin1String("info")).toObject()));
    for (const QJsonValue row : description.value(QLatin1String("rows")).toArray())
        db.addRow(docfiles::DocumentSchema::rowTableName(), fieldValues(row.toObject()));
    db.commit();
}

// A sunrise over hills: gradients and shapes only, no text, so it draws the
// same on every machine.
void drawPicture(const QJsonObject &description, const QString &folder)
{
    const QString name = plainFileName(description);
    const int width = description.value(QLatin1String("width")).toInt(800);
    const int height = description.value(QLatin1String("height")).toInt(600);
    if (width < 16 || height < 16 || width > 4000 || height > 4000)
        fail(name + QStringLiteral(": picture size out of range."));

    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(40, 60, 140));
    sky.setColorAt(0.55, QColor(240, 150, 90));
    sky.setColorAt(1.0, QColor(255, 220, 150));
    painter.fillRect(image.rect(), sky);

    const QPointF sunCentre(width * 0.62, height * 0.62);
    const qreal sunRadius = height * 0.12;
    QRadialGradient glow(sunCentre, sunRadius * 3);
    glow.setColorAt(0.0, QColor(255, 240, 180, 200));
    glow.setColorAt(1.0, QColor(255, 240, 180, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(sunCentre, sunRadius * 3, sunRadius * 3);
    painter.setBrush(QColor(255, 236, 160));
    painter.drawEllipse(sunCentre, sunRadius, sunRadius);

    const auto hill = [&](qreal baseline, qreal amplitude, qreal phase, const QColor &colour) {
        QPainterPath path(QPointF(0, height));
        for (int x = 0; x <= width; x += 8) {
            const qreal t = qreal(x) / width;
            path.lineTo(x, height * baseline - amplitude * height * std::sin(3.0 * t + phase) * (0.6 + 0.4 * t));
        }
        path.lineTo(width, height);
        path.closeSubpath();
        painter.setBrush(colour);
        painter.drawPath(path);
    };
    hill(0.74, 0.05, 0.4, QColor(70, 110, 70));
    hill(0.84, 0.04, 2.1, QColor(45, 85, 50));
    hill(0.93, 0.03, 4.0, QColor(30, 60, 35));
    painter.end();

    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, nullptr, 90))
        fail(QStringLiteral("Could not write ") + path + QStringLiteral("."));
}

void buildSample(const QString &descriptionPath, const QString &outputFolder)
{
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read ") + descriptionPath + QStringLiteral(": ") + file.errorString());
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!json.isObject())
        fail(descriptionPath + QStringLiteral(": ") + parseError.errorString() + QStringLiteral(" at offset ") +
             QString::number(parseError.offset));

    if (!QDir().mkpath(outputFolder))
        fail(QStringLiteral("Cannot create ") + outputFolder + QStringLiteral("."));
    // Everything is built aside and moved in at the end, so a failed build
    // never leaves a half-written sample where the runner would find it.
    QTemporaryDir staging(QDir(outputFolder).filePath(QStringLiteral(".staging-XXXXXX")));
    if (!staging.isValid())
        fail(QStringLiteral("Cannot create a staging folder in ") + outputFolder + QStringLiteral("."));

    const QJsonObject root = json.object();
    for (const QJsonValue picture : root.value(QLatin1String("pictures")).toArray())
        drawPicture(picture.toObject(), staging.path());
    for (const QJsonValue document : root.value(QLatin1String("documents")).toArray())
        buildDocument(document.toObject(), staging.path());

    const QDir built(staging.path());
    for (const QString &name : built.entryList(QDir::Files)) {
        const QString target = QDir(outputFolder).filePath(name);
        if (QFileInfo::exists(target) && !QFile::remove(target))
            fail(QStringLiteral("Cannot replace ") + target + QStringLiteral("."));
        if (!QFile::rename(built.filePath(name), target))
            fail(QStringLiteral("Cannot move ") + name + QStringLiteral(" into ") + outputFolder + QStringLiteral("."));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: build_sample <description.json> <output folder>\n";
        return 2;
    }
    try {
        buildSample(args.at(1), args.at(2));
    } catch (const platform::DatabaseError &error) {
        err << "build_sample: " << error.number() << ' ' << error.description() << '\n';
        return 1;
    } catch (const std::exception &error) {
        err << "build_sample: " << QString::fromStdString(error.what()) << '\n';
        return 1;
    }
    return 0;
}
