#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cstdint>
#include <stdexcept>

#if defined(VORNIK_LIBRARY)
#define VORNIK_EXPORT Q_DECL_EXPORT
#else
#define VORNIK_EXPORT Q_DECL_IMPORT
#endif

class QPushButton;
class QTimer;

namespace Vornik {

// A failed call, with the number the item program's error handling expects:
// 9 (subscript out of range) or 6 (overflow).
class VORNIK_EXPORT SVCError : public std::runtime_error
{
public:
    SVCError(int number, const char *what) : std::runtime_error(what), m_number(number) {}
    int number() const { return m_number; }

private:
    int m_number;
};

struct Style
{
    qint32 QuesBackColour = 0;
    qint32 QuesForeColour = 0;
    QString QuesFontName;
    qint16 QuesFontSize = 0;
    bool QuesFontItalic = false;
    bool QuesFontBold = false;
    qint32 InputBackColour = 0;
    qint32 InputForeColour = 0;
    QString InputFontName;
    qint16 InputFontSize = 0;
    bool InputFontItalic = false;
    bool InputFontBold = false;
};

struct BackGround
{
    QString FileName;
    qint32 Top = 0;
    qint32 Height = 0;
    qint32 Width = 0;
    qint32 Left = 0;
};

using BackVideo = BackGround;

struct BackSound
{
    QString FileName;
};

// The item as the runner handed it over.
struct Ques
{
    QString Subject, Condition, Type;
    Vornik::Style Style;
    qint16 Height = 0, Width = 0, Top = 0, Left = 0;
    qint32 Duration = 0;
    QString Wording, Wording2, VarName;
    std::array<QString, 13> TL, PL, Skip;
    BackGround BG;
    BackSound BS;
    BackVideo BV;
    QString BvKeyFrame, BvNumFrames;
    qint16 WGR = 0, BGR = 0, WGR2 = 0, BGR2 = 0;
    QString ComLinePar, File, ParVal, SkipTo;
    bool WriteData = false, WriteRT = false;
    qint16 WriteText = 0;
    QString Target;
    qint16 Omit = 0;
    QString Password;
    qint16 Onset = 0;
    bool GoBackOk = false, SeenYet = false;
    float Spacing = 0, RangeLo = 0, RangeHi = 0;
    QString Mask, QuickStyle;
    qint16 Variables = 0;
    QString Warning, TTL;
    bool WriteTime = false;
    qint16 Probe = 0;
    QStringList Response, RT; // elements 0..Variables once an item is read
};

// The custom-item control that a researcher's item program hosts: it reads
// the item the runner handed over (GetCurrentQuestion), offers its fields,
// raises ContinueClicked when the participant asks to continue in the
// runner's window, holds the answers and sends them back (WrapUp).
//
// An index is a number or a text starting with one; it is rounded.
class VORNIK_EXPORT SVC : public QWidget
{
    Q_OBJECT

public:
    explicit SVC(QWidget *parent = nullptr);
    ~SVC() override;

    // Reads "customPath" and the item file there, and resets "customContinue".
    // False when the file cannot be read: the control says so in a message
    // box and sends nothing (the item program decides what to do).
    bool GetCurrentQuestion();
    // Sends the answer and returns once the runner has stored it and started
    // its next item. False when the runner did not take it (no runner, an
    // answer that is not this item's, or one longer than 9,999 bytes).
    bool WrapUp();

    QString ItemType() const { return m_q.Type; }
    QString ItemTypeFile() const { return m_q.File; }
    QString Wording() const { return m_q.Wording; }
    QString Subject() const { return m_q.Subject; }
    QString Condition() const { return m_q.Condition; }
    qint32 Height() const { return m_q.Height; }
    qint32 Width() const { return m_q.Width; }
    qint32 Top() const { return m_q.Top; }
    qint32 Left() const { return m_q.Left; }
    qint32 Duration() const { return m_q.Duration; }
    qint32 Onset() const { return m_q.Onset; }
    QString CommandLineArgs() const { return m_q.ComLinePar; }
    qint16 Variables() const { return m_q.Variables; }
    qint16 Points() const; // throws SVCError 6
    qint16 WGR() const { return m_q.WGR; }
    qint16 BGR() const { return m_q.BGR; }
    QString SkipTo() const { return m_q.SkipTo; }
    void setSkipTo(const QString &target) { m_q.SkipTo = target; }
    bool WriteData() const { return m_q.WriteData; }
    bool WriteRT() const { return m_q.WriteRT; }
    bool WriteAsText() const { return m_q.WriteText != 0; }
    bool GoBack() const { return m_q.GoBackOk; }
    QString OmitConditions() const { return QString::number(m_q.Omit); }
    QString TextLabel(const QVariant &index) const; // 0..12, else SVCError 9
    QString PointLabel(const QVariant &index) const;
    QString Skip(const QVariant &index) const;
    Vornik::BackVideo BackVideo() const { return m_q.BV; }
    Vornik::BackGround BackGround() const { return m_q.BG; }
    Vornik::BackSound BackSound() const { return m_q.BS; }
    Vornik::Style Style() const { return m_q.Style; }
    float Spacing() const { return m_q.Spacing; }
    float RangeLo() const { return m_q.RangeLo; }
    float RangeHi() const { return m_q.RangeHi; }
    QString Mask() const { return m_q.Mask; }
    QString QuickStyle() const { return m_q.QuickStyle; }
    QString Warning() const { return m_q.Warning; }
    QString TTL() const { return m_q.TTL; }
    // An index above Variables is ignored; a negative one, or any call
    // before the first item, is SVCError 9.
    void setResponse(const QVariant &index, const QString &text);
    void setRT(const QVariant &index, const QString &text);
    QString Response(const QVariant &index) const; // 0..Variables, else SVCError 9
    QString RT(const QVariant &index) const;
    qint32 ElapsedTime() const; // ms since the control was made
    qint32 TimeNow() const;     // the clock the runner also uses
    QFont QuesFont() const;     // a new font each time
    QFont InputFont() const;
    QString WhoIsYourDaddy() const;

    const Ques &question() const { return m_q; }
    QTimer *Timer1() const { return m_timer1; }

signals:
    void ContinueClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Timer1_Timer();
    bool answersReady() const { return m_q.Response.size() > 0; }

    Ques m_q;
    QString m_token;
    std::uint32_t m_startTime;
    QTimer *m_timer1;
    QPushButton *m_controlFrame;
};

} // namespace Vornik
