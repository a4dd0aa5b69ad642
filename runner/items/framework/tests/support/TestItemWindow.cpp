#include "TestItemWindow.h"

#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"

using namespace runner::engine;
using namespace runner::items;

TestItemWindow::TestItemWindow(const QString &name, bool continueButton)
    : ItemWindow(name), showContinue(continueButton)
{
    question =
        addLabel(Picture1(), QStringLiteral("lQuestion"), 600, 600, 8400, 1800, QStringLiteral("design caption"));
}

void TestItemWindow::note(const char *step)
{
    const bool active = Session().ActiveItemForm == this;
    steps << QString::fromLatin1(step) + (active ? QStringLiteral(":active") : QStringLiteral(":other"));
}

void TestItemWindow::Load()
{
    SetActiveItemForm();
    note("Prepare");
    PrepareItemForm();
    note("Media");
    StartItemMedia();
    note("Toolbar");
    BuildItemToolbar(showContinue);
    note("Place");
    PlaceItemForm();
    ShowItem();
    TakeOnset();
    note("Shown");
}

void TestItemWindow::answer(const QVariant &value, const QString &skip)
{
    const qint32 time = TakeResponseTime();
    StoreResponse(value, time);
    EndItem(skip);
}

void TestItemWindow::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (button == QLatin1String("Continue"))
        answer(QStringLiteral("continued"), QStringLiteral("none"));
    else if (button == QLatin1String("GoBack"))
        EndItemGoBack();
}

void TestItemWindow::KeyDown(int &keyCode, int shift)
{
    if (keyCode >= VirtualKey::Digit0 + 1 && keyCode <= VirtualKey::Digit0 + 5 && shift == 0) {
        const int point = keyCode - VirtualKey::Digit0;
        const ItemRecord &record = Session().ItemTable[Session().CurrentItem];
        keyCode = 0;
        answer(point, record.Skip[point]);
    } else if (keyCode == VirtualKey::Space && ButtonKeyReady(QStringLiteral("Continue"))) {
        keyCode = 0;
        answer(QStringLiteral("continued"), QStringLiteral("none"));
    } else if (keyCode == VirtualKey::Back && ButtonKeyReady(QStringLiteral("GoBack"))) {
        keyCode = 0;
        EndItemGoBack();
    } else {
        ItemWindow::KeyDown(keyCode, shift);
    }
}
