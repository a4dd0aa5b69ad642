// The media file picker: filters built from the file categories, the
// categories that ask for all files, and full or relative results.

#include "support/DocumentLifecycleSupport.h"

#include "docfiles/DocumentTable.h"
#include "docfiles/MediaFilePicker.h"

#include <QTest>

using docfiles::FileCategoryRecord;
using docfiles::MediaFilePicker;

namespace {
QList<FileCategoryRecord> catalogue()
{
    return {{QStringLiteral("Image File"), {QStringLiteral("bmp"), QStringLiteral("jpg")}},
            {QStringLiteral("Movie"), {QStringLiteral("avi"), QStringLiteral("mpg")}}};
}
} // namespace

class TestDocumentPicker : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void resultPath_data();
    void resultPath();
    void browse();
};

void TestDocumentPicker::filter_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("filter");
    const QString both = QStringLiteral("All Files (*.*)|*.*|Image File (*.bmp; *.jpg)|*.bmp;*.jpg|"
                                        "Movie (*.avi; *.mpg)|*.avi;*.mpg|");
    QTest::newRow("movie") << "Movie"
                           << "Movie (*.avi; *.mpg)|*.avi;*.mpg|All Files (*.*)|*.*";
    QTest::newRow("image") << "Image File"
                           << "Image File (*.bmp; *.jpg)|*.bmp;*.jpg|All Files (*.*)|*.*";
    QTest::newRow("all files") << "All Files" << both;
    QTest::newRow("custom") << "Custom" << both;
    QTest::newRow("html") << "HTML" << both;
    QTest::newRow("other case") << "movie"
                                << "";
    QTest::newRow("unknown") << "Sound File"
                             << "";
}

void TestDocumentPicker::filter()
{
    QFETCH(QString, category);
    QFETCH(QString, filter);
    QCOMPARE(MediaFilePicker::filterFor(category, catalogue()), filter);
}

void TestDocumentPicker::resultPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("result");
    QTest::newRow("relative, subfolder") << "/study/img/a.bmp"
                                         << "/study/" << false << "img/a.bmp";
    QTest::newRow("relative, same folder") << "/study/a.bmp"
                                           << "/study/" << false << "a.bmp";
    QTest::newRow("relative, elsewhere") << "/x/a.bmp"
                                         << "/study/" << false << "/x/a.bmp";
    QTest::newRow("relative, other case") << "/Study/a.bmp"
                                          << "/study/" << false << "/Study/a.bmp";
    QTest::newRow("relative, never saved") << "/study/a.bmp"
                                           << "" << false << "/study/a.bmp";
    QTest::newRow("full") << "/study/img/a.bmp"
                          << "/study/" << true << "/study/img/a.bmp";
    QTest::newRow("cancelled") << ""
                               << "/study/" << false << "";
}

void TestDocumentPicker::resultPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    QFETCH(bool, full);
    QFETCH(QString, result);
    QCOMPARE(MediaFilePicker::resultPath(chosen, folder, full, !full), result);
}

void TestDocumentPicker::browse()
{
    lifecycle::Environment env;
    env.host.categories = catalogue();
    docfiles::DocumentRecord &record = docfiles::DocumentTable::instance().append();
    record.Folder = QStringLiteral("/study/");

    QString unknown = QStringLiteral("Sound File");
    QCOMPARE(MediaFilePicker::BrowseForMediaFile(unknown, record.Number, env.host), QString());
    QCOMPARE(unknown, QString());
    QVERIFY(env.dialogs.shown().isEmpty());

    QString movie = QStringLiteral("Movie");
    QCOMPARE(MediaFilePicker::BrowseForMediaFile(movie, record.Number, env.host), QString()); // cancelled
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(env.dialogs.shown().first().prompt, QStringLiteral("Open"));
    QCOMPARE(env.dialogs.shown().first().filter,
             QStringLiteral("Movie (*.avi; *.mpg)|*.avi;*.mpg|All Files (*.*)|*.*"));

    env.dialogs.queueText(QStringLiteral("/study/clips/run.avi"));
    QCOMPARE(MediaFilePicker::BrowseForMediaFile(movie, record.Number, env.host), QStringLiteral("clips/run.avi"));
    env.host.fullPaths = true;
    env.host.relativePaths = false;
    env.dialogs.queueText(QStringLiteral("/study/clips/run.avi"));
    QCOMPARE(MediaFilePicker::BrowseForMediaFile(movie, record.Number, env.host),
             QStringLiteral("/study/clips/run.avi"));
}

QTEST_MAIN(TestDocumentPicker)
#include "tst_documentpicker.moc"
