#include "support/PageDriver.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QWebEngineView>

void writePage(const QString &folder, const QString &name, const QString &body)
{
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("<html><body>%1</body></html>").arg(body).toUtf8());
}

QString runScript(QWebEngineView *browser, const QString &script)
{
    QPointer<QWebEngineView> view = browser;
    auto result = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    view->page()->runJavaScript(script, [result, done](const QVariant &value) {
        *result = value.toString();
        *done = true;
    });
    for (int i = 0; i < 200 && !*done && view; ++i)
        QTest::qWait(25);
    return *result;
}

bool pageWith(QWebEngineView *browser, const QString &id)
{
    QPointer<QWebEngineView> view = browser;
    for (int i = 0; i < 400 && view; ++i) {
        if (runScript(view,
                      QStringLiteral("document.readyState == 'complete' && !!document.getElementById('%1')").arg(id)) ==
            QLatin1String("true"))
            return true;
        QTest::qWait(25);
    }
    return false;
}

void clickElement(QWebEngineView *browser, const QString &id)
{
    runScript(browser, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}
