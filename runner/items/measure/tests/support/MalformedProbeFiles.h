#pragma once

// Probe files whose records break the file's rules, for both readers of the
// file: the runner's probe task and the probe server. Each row gives the
// records after the heading line and the record that is named for it.
#include <QByteArray>
#include <QString>
#include <QTest>

inline void addMalformedProbeFiles()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("fault");
    QTest::newRow("onset is text") << QByteArray("1,a,\"tone(800,100)\",abc,2000,5\r\n") << 1 << 2
                                   << QStringLiteral("the earliest onset 'abc' is not a number");
    QTest::newRow("latest onset is empty") << QByteArray("1,a,x,0,0,5\r\n1,b,x,1000,,5\r\n") << 2 << 3
                                           << QStringLiteral("the latest onset '' is not a number");
    QTest::newRow("key is text") << QByteArray("1,a,x,0,0,x\r\n") << 1 << 2
                                 << QStringLiteral("the response key 'x' is not a number");
    QTest::newRow("key beyond the keyboard")
        << QByteArray("1,a,x,0,0,\"2,300\"\r\n") << 1 << 2
        << QStringLiteral("the response key '300' is not a keyboard code from 0 to 255");
    QTest::newRow("empty key list") << QByteArray("1,a,x,0,0,\r\n2,b,x,0,0,5\r\n") << 1 << 2
                                    << QStringLiteral("the probe names no response key");
    QTest::newRow("parameter is text") << QByteArray("1,a,\"tone(800,loud)\",0,0,5\r\n") << 1 << 2
                                       << QStringLiteral(
                                              "parameter 2 of the stimulus 'tone(800,loud)' is not a number");
    QTest::newRow("sixth parameter") << QByteArray("1,a,\"tone(800,100,0,3000,0,9)\",0,0,5\r\n") << 1 << 2
                                     << QStringLiteral(
                                            "the stimulus 'tone(800,100,0,3000,0,9)' has more than five parameters");
    // Cut at its comma, the stimulus moves every later field on by one.
    QTest::newRow("stimulus not in quotes")
        << QByteArray("1,a,x,0,0,5\r\n1,b,tone(800,100),1000,1500,3\r\n2,c,x,0,0,10\r\n") << 2 << 3
        << QStringLiteral("the earliest onset '100)' is not a number (a stimulus with several parameters "
                          "is enclosed in double quotation marks)");
    QTest::newRow("set 0") << QByteArray("0,a,x,0,0,5\r\n") << 1 << 2
                           << QStringLiteral("the set number '0' is not a whole number from 1 to 32767");
    QTest::newRow("set not whole") << QByteArray("1,a,x,0,0,5\r\n2.5,b,x,0,0,5\r\n") << 2 << 3
                                   << QStringLiteral("the set number '2.5' is not a whole number from 1 to 32767");
    QTest::newRow("set is text") << QByteArray("one,a,x,0,0,5\r\n") << 1 << 2
                                 << QStringLiteral("the set number 'one' is not a whole number from 1 to 32767");
    // Values beyond the whole numbers they are used as.
    QTest::newRow("onset beyond 32 bits")
        << QByteArray("1,a,x,3000000000,3000000000,5\r\n") << 1 << 2
        << QStringLiteral("the earliest onset '3000000000' is beyond the range -2147483648 to 2147483647");
    QTest::newRow("tone length beyond 32 bits")
        << QByteArray("1,a,\"tone(800,1e10)\",0,0,5\r\n") << 1 << 2
        << QStringLiteral("parameter 2 of the stimulus 'tone(800,1e10)' is beyond the range "
                          "-2147483648 to 2147483647");
    QTest::newRow("pulse port beyond 16 bits")
        << QByteArray("1,a,x,0,0,5\r\n2,b,\"ttl(1,70000,10)\",0,0,5\r\n") << 2 << 3
        << QStringLiteral("parameter 2 of the stimulus 'ttl(1,70000,10)' is beyond the range -32768 to 32767");
    QTest::newRow("key beyond 16 bits") << QByteArray("1,a,x,0,0,70000\r\n") << 1 << 2
                                        << QStringLiteral(
                                               "the response key '70000' is not a keyboard code from 0 to 255");
    QTest::newRow("display time beyond 32 bits")
        << QByteArray("1,a,\"image(0,0,-3e9,0,p.png)\",0,0,5\r\n") << 1 << 2
        << QStringLiteral("parameter 3 of the stimulus 'image(0,0,-3e9,0,p.png)' is beyond the "
                          "range -2147483648 to 2147483647");
    QTest::newRow("last record cut short")
        << QByteArray("1,a,x,0,0,5\r\n2,b,x\r\n") << 2 << 3 << QStringLiteral("ends after 3 of its six fields");
}
