// The item-type catalogue: loading and ordering, unknown categories, broken
// catalogues, and the rows of the installed "Settings.mdb".

#include "platform/testing/ScriptedDialogService.h"
#include "support/EditorTestEnvironment.h"

#include "editor/shell/EditorCatalogue.h"
#include "platform/Database.h"
#include "platform/DialogService.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using editor::EditorCatalogue;

namespace {

QString buildFromSql(const QString &sqlFile, const QString &target, const QStringList &extra = {})
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    QString sql = QString::fromUtf8(file.readAll());
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    platform::Database db = platform::Database::create(target);
    for (const QString &statement : sql.split(QLatin1Char(';')) + extra) {
        if (!statement.trimmed().isEmpty())
            db.execute(statement.trimmed());
    }
    return target;
}

const QString installed = QStringLiteral(SUITE_OUTPUT_DIR "/experiment editor/Settings.mdb");

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void loadsInDatabaseOrder();
    void brokenCatalogues_data();
    void brokenCatalogues();
    void installedCatalogueCoversTheRunnersTypes();
    void installedCategoriesServeThePickers();
};

void TestCatalogue::loadsInDatabaseOrder()
{
    QTemporaryDir dir;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    EditorCatalogue catalogue;
    catalogue.LoadCatalogue(buildFromSql(QStringLiteral(SUITE_TEST_DATA "/catalogue_fixture.sql"),
                                         dir.filePath(QStringLiteral("Settings.mdb"))));

    QCOMPARE(catalogue.ItemTypeCount(), 3);
    QCOMPARE(catalogue.ItemTypeCatalogue().at(0).ItemType, QString());
    QCOMPARE(catalogue.ItemTypeCatalogue().at(1).ItemType, QStringLiteral("Essay"));
    QCOMPARE(catalogue.ItemTypeCatalogue().at(2).ItemType, QStringLiteral("Image File"));
    const editor::ItemTypeRecord &scale = catalogue.ItemTypeCatalogue().at(3);
    QCOMPARE(scale.ItemType, QStringLiteral("Scale Response"));
    QVERIFY(scale.WordingOpt && scale.BackGroundOpt && !scale.BackSoundOpt && scale.ScaleOpt && scale.ParValReq);
    QCOMPARE(scale.ParValDef, QStringLiteral("(p7)"));
    QVERIFY(catalogue.ItemTypeCatalogue().at(2).WordEqFile);
    QCOMPARE(catalogue.findItemType(QStringLiteral("Image File")), 2);
    QCOMPARE(catalogue.findItemType(QStringLiteral("image file")), 0);

    QCOMPARE(catalogue.FileCategoryCount(), 2);
    const docfiles::FileCategoryRecord &image = catalogue.FileCategoryCatalogue().at(1);
    QCOMPARE(image.Name, QStringLiteral("image"));
    QCOMPARE(image.Count(), 3);
    QCOMPARE(image.Extensions, texts({"bmp", "gif", "jpg"}));
    QCOMPARE(catalogue.FileCategoryCatalogue().at(2).Name, QStringLiteral("movie"));
    QCOMPARE(catalogue.FileCategoryCatalogue().at(2).Extensions, texts({"avi", "mpg"}));
    QCOMPARE(catalogue.fileCategories().size(), 2);
    QCOMPARE(dialogs.prompts(), texts({"Error: Unknown File Category", "Error: Unknown File Category"}));
    QCOMPARE(dialogs.shown().first().buttons(), int(platform::Msg::OkOnly));
    QCOMPARE(dialogs.shown().first().icon(), 0);
}

void TestCatalogue::brokenCatalogues_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("null flag") << texts({"UPDATE ItemTypes SET ScaleOpt = NULL WHERE ItemType = 'Essay'"});
    QTest::newRow("missing table") << texts({"DROP TABLE FileCategories"});
    QTest::newRow("missing field") << texts({"ALTER TABLE ItemTypes DROP COLUMN WordEqFile"});
    QTest::newRow("no item types") << texts({"DELETE FROM ItemTypes"});
    QTest::newRow("no categories") << texts({"DELETE FROM FileCategories", "DELETE FROM FileExtensions"});
    QTest::newRow("no extensions") << texts({"DELETE FROM FileExtensions"});
}

void TestCatalogue::brokenCatalogues()
{
    QFETCH(QStringList, statements);
    QTemporaryDir dir;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    const QString path = buildFromSql(QStringLiteral(SUITE_TEST_DATA "/catalogue_fixture.sql"),
                                      dir.filePath(QStringLiteral("Settings.mdb")), statements);
    EditorCatalogue catalogue;
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, catalogue.LoadCatalogue(path));
    QCOMPARE(catalogue.ItemTypeCount(), 0);

    QFile notADatabase(dir.filePath(QStringLiteral("text.mdb")));
    QVERIFY(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("not a database at all, just some text");
    notADatabase.close();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, catalogue.LoadCatalogue(notADatabase.fileName()));
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                             catalogue.LoadCatalogue(dir.filePath(QStringLiteral("none.mdb"))));
}

void TestCatalogue::installedCatalogueCoversTheRunnersTypes()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    EditorCatalogue catalogue;
    catalogue.LoadCatalogue(installed);
    QVERIFY(dialogs.shown().isEmpty());

    // Every type word the runner dispatches, and nothing else.
    QStringList words = texts({"scale response",
                               "multiple response",
                               "ranking",
                               "thought listing",
                               "recall list",
                               "thought rating",
                               "fill-in-the-blank",
                               "essay",
                               "html",
                               "webtracker",
                               "custom",
                               "executable",
                               "inquisit session",
                               "tachyra",
                               "instructions",
                               "sound file",
                               "image file",
                               "movie",
                               "word document",
                               "wordperfect doc",
                               "powerpoint show",
                               "on-line rating",
                               "voice response"});
    QStringList found;
    for (int i = 1; i <= catalogue.ItemTypeCount(); ++i)
        found << catalogue.ItemTypeCatalogue().at(i).ItemType.toLower();
    QStringList sortedWords = words;
    sortedWords.sort();
    QStringList sortedFound = found;
    sortedFound.sort();
    QCOMPARE(sortedFound, sortedWords);
    // The spellings the runner's readers compare exactly.
    for (const char *exact : {"Word Document", "WordPerfect Doc", "Thought Listing", "Recall List", "Multiple Response",
                              "Ranking", "Custom", "Voice Response", "Thought Rating", "HTML", "WebTracker"})
        QVERIFY2(catalogue.findItemType(QString::fromLatin1(exact)) > 0, exact);
    // In the database's order.
    for (int i = 2; i <= catalogue.ItemTypeCount(); ++i)
        QVERIFY(catalogue.ItemTypeCatalogue().at(i - 1).ItemType.compare(catalogue.ItemTypeCatalogue().at(i).ItemType,
                                                                         Qt::CaseInsensitive) < 0);
}

void TestCatalogue::installedCategoriesServeThePickers()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    EditorCatalogue catalogue;
    catalogue.LoadCatalogue(installed);
    auto category = [&](const QString &name) -> const docfiles::FileCategoryRecord * {
        for (const auto &entry : catalogue.fileCategories())
            if (entry.Name == name)
                return &entry;
        return nullptr;
    };
    for (const char *name : {"Image File", "Sound File", "Movie", "HTML"}) {
        const auto *entry = category(QString::fromLatin1(name));
        QVERIFY2(entry && entry->Count() > 0, name);
    }
    QVERIFY(category(QStringLiteral("Movie"))->Extensions.contains(QStringLiteral("avi")));
    QVERIFY(category(QStringLiteral("Image File"))->Extensions.contains(QStringLiteral("jpg")));
    // A type whose file picker is filtered by the type names a category (or all files).
    for (int i = 1; i <= catalogue.ItemTypeCount(); ++i) {
        const editor::ItemTypeRecord &type = catalogue.ItemTypeCatalogue().at(i);
        if (!type.FileNameOpt || type.ItemType == QLatin1String("Custom") || type.ItemType == QLatin1String("HTML"))
            continue;
        QVERIFY2(category(type.ItemType), qPrintable(type.ItemType));
    }
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
