#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types text as a keyboard laid out for the text's script does: one key
// press and release per character, the key being the character's capital
// letter (as Qt names the key of a Cyrillic or Greek keysym) and the
// event's text the character itself.
inline void typeAsKeys(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}
