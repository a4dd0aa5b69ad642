// Every way an item can end badly, followed by the next item, as whole
// sessions of the real runner (run under the sanitizers in CI's sanitizer
// job): the runner must take the item's failure (a missing or undecodable
// file, its own error box, its time limit, a key that ends it), show the
// next item (which may itself fail and show a box, or run a loop of its
// own), end the session with its status and write its data. The deletion of
// a window whose handler is still on the stack under a nested event loop
// (a message box, the modal on-line rating) is what these runs catch.
//
// Each row is one session of the experiment k.exp (one questionnaire,
// q.que) for participant S1, condition 1, answered by a script; the rows
// run side by side, each on an X server of its own.

#include "support/SessionTable.h"

#include "platform/InterProcessLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using runnertest::box;
using runnertest::boxes;
using runnertest::continuedSav;
using runnertest::damagedSav;
using runnertest::fileItem;
using runnertest::item;
using runnertest::scale;
using runnertest::Session;
using runnertest::SessionTable;
using runnertest::shown;
using runnertest::then;
using runnertest::writeFile;

// Boxes by the start of their text.
const QString NotFound = u"The file '"_s;
// A picture that is there but cannot be decoded (error 481).
const QString InvalidPicture = u"481Invalid picture"_s;
const QString AnswerNow = u"Please answer now."_s;
const QString VideoError = u"An error has occurred in attempting to load or play"_s;
const QString VideoFormat = u"Some video formats"_s;

QVariantMap labelled(QVariantMap row)
{
    for (int k = 1; k <= 3; ++k)
        row.insert(u"TextLabel%1"_s.arg(k), u"option %1"_s.arg(k));
    return row;
}

QVariantMap instructions(const QString &variable, const QString &parameters = u"none"_s)
{
    return item(u"Instructions"_s, variable, parameters);
}

QVariantMap picture(const QString &variable, const QString &file, const QString &parameters = u"none"_s)
{
    return fileItem(u"Image File"_s, variable, file, parameters);
}

QVariantMap sound(const QString &variable, const QString &file, const QString &parameters = u"none"_s)
{
    return fileItem(u"Sound File"_s, variable, file, parameters);
}

QVariantMap movie(const QString &variable, const QString &file, const QString &parameters = u"none"_s)
{
    return fileItem(u"Movie"_s, variable, file, parameters);
}

QVariantMap rating(const QString &variable, const QString &parameters = u"(p5)"_s)
{
    return item(u"On-line Rating"_s, variable, parameters);
}

// The full disk's box at the end of the session, naming the one file it
// could not write (its heading and its row) once.
const runnertest::Step FullDiskBox{u"k.csv: No space left on device.\\n\\nThe file was left as it was"_s, u"Return"_s};

// A data file on a full disk: every write to it fails with ENOSPC.
bool fullDisk(const QString &study)
{
    QDir().mkpath(study + u"/data/byvariablename"_s);
    return QFile::link(u"/dev/full"_s, study + u"/data/byvariablename/k.csv"_s);
}

// Another station writes the experiment's data files: this test holds the lock.
bool lockHeld(const QString &study)
{
    static std::vector<std::unique_ptr<platform::InterProcessLock>> held;
    QDir().mkpath(study + u"/data"_s);
    held.push_back(std::make_unique<platform::InterProcessLock>(study + u"/data/k.lock"_s));
    return held.back()->tryLock(0);
}

// A .sav of one case, its variable as `variable` declares it (PSPP writes it).
bool savWith(const QString &study, const QString &variable, const QString &value)
{
    const QString sav = study + u"/data/byvariablename/k.sav"_s;
    const QString syntax = study + u"/make.sps"_s;
    QDir().mkpath(study + u"/data/byvariablename"_s);
    return writeFile(syntax, (u"DATA LIST FREE /"_s + variable + u".\nBEGIN DATA\n"_s + value +
                              u"\nEND DATA.\nSAVE OUTFILE='"_s + sav + u"'.\n"_s)
                                 .toUtf8()) &&
           QProcess::execute(u"pspp"_s, {syntax}) == 0 && QFile::exists(sav);
}

Session withFixture(Session session, std::function<bool(const QString &)> prepare,
                    std::function<QString(const QString &)> check = {})
{
    session.prepare = std::move(prepare);
    session.check = std::move(check);
    return session;
}

QList<Session> sessions()
{
    QList<Session> all;

    // ---- rating scales ----
    // The first row: answered by a key, then the modal on-line
    // rating over an instruction that ends at its time limit and a last
    // scale; the rating closes with the session, under the first scale's
    // key handler.
    all.append({u"scale key, on-line rating"_s,
                {scale(u"a"_s), rating(u"r"_s, u"(p7)"_s), instructions(u"i"_s, u"(d2)"_s), scale(u"c"_s)},
                {shown(u"fScale"_s, u"2"_s), shown(u"fInstruction"_s), shown(u"fScale"_s, u"3"_s)},
                u"2,99,ok,3"_s});
    all.append({u"scale time-out, missing picture"_s,
                {scale(u"a"_s, u"(p5,d1)"_s), picture(u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
                {shown(u"fScale"_s), box(AnswerNow), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"99,99,3"_s});
    // Its own box (a point that skips to the item itself), then a key.
    all.append(
        {u"scale own box, undecodable picture"_s,
         {scale(u"a"_s, u"(p5)"_s, {{u"Skip3"_s, u"a"_s}}), picture(u"p"_s, u"broken.jpg"_s), instructions(u"i"_s)},
         {shown(u"fScale"_s, u"3"_s), box(u"This item names itself"_s), then(u"2"_s), box(InvalidPicture),
          shown(u"fInstruction"_s, u"space"_s)},
         u"2,99,ok"_s});
    // Its time limit falls due while the box of its own key handler is up;
    // the next items come and go over that box, which is answered last.
    all.append({u"scale time-out under its own box, missing sound"_s,
                {scale(u"a"_s, u"(p5,d3)"_s, {{u"Skip3"_s, u"a"_s}}), sound(u"s"_s, u"missing.wav"_s),
                 instructions(u"i"_s, u"(d1)"_s)},
                {shown(u"fScale"_s, u"3"_s), box(u"This item names itself"_s, QString()), box(AnswerNow), box(NotFound),
                 shown(u"fInstruction"_s), then(u"Return"_s, 100)},
                u"99,99,ok"_s});
    // A scale without its number of points: the box comes as it loads.
    all.append({u"fill-in key, scale without points"_s,
                {item(u"Fill-in-the-Blank"_s, u"f"_s), scale(u"a"_s, u"none"_s), instructions(u"i"_s)},
                {shown(u"fFillBlank"_s, u"type word"_s), then(u"Return"_s), box(u"The current scale item"_s),
                 shown(u"fInstruction"_s, u"space"_s)},
                u"word,99,ok"_s});

    // ---- multiple response, ranking, thought listing and rating ----
    all.append(
        {u"multiple response keys, undecodable sound"_s,
         {labelled(item(u"Multiple Response"_s, u"m"_s, u"(p3)"_s)), sound(u"s"_s, u"broken.wav"_s), scale(u"b"_s)},
         {shown(u"fMultResp"_s, u"1"_s), then(u"3"_s), then(u"space"_s), shown(u"fScale"_s, u"3"_s)},
         u"1,0,1,99,3"_s});
    all.append({u"multiple response own box, on-line rating"_s,
                {labelled(item(u"Multiple Response"_s, u"m"_s, u"(p3,r2-3)"_s)), rating(u"r"_s), instructions(u"i"_s)},
                {shown(u"fMultResp"_s, u"1"_s), then(u"space"_s), box(u"Please choose more options"_s), then(u"2"_s),
                 then(u"space"_s), shown(u"fInstruction"_s, u"space"_s)},
                u"1,1,0,99,ok"_s});
    all.append(
        {u"multiple response time-out, missing movie"_s,
         {labelled(item(u"Multiple Response"_s, u"m"_s, u"(p3,d1)"_s)), movie(u"v"_s, u"missing.webm"_s),
          scale(u"b"_s)},
         {shown(u"fMultResp"_s), box(u"Please make your choice now."_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
         u"0,0,0,99,3"_s});
    // Ranked by dragging only: its own box (the wording), then the
    // experimenter's key that skips it.
    all.append({u"ranking own box, experimenter skip, missing picture"_s,
                {labelled(item(u"Ranking"_s, u"k"_s, u"(p3)"_s)), picture(u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
                {shown(u"fRank"_s), box(u"Item k"_s), then(u"ctrl+Right"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"99,99,99,99,3"_s});
    all.append({u"thought listing keys, thought rating keys, missing sound"_s,
                {item(u"Thought Listing"_s, u"t"_s, u"(n3)"_s), item(u"Thought Rating"_s, u"tr"_s, u"(p5,qt)"_s),
                 sound(u"s"_s, u"missing.wav"_s), scale(u"b"_s)},
                {shown(u"fThoughtListing"_s, u"type first"_s), then(u"Return"_s), then(u"Escape"_s),
                 shown(u"fThoughtRate"_s, u"4"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"first,99,99,4,99,99,99,3"_s});
    all.append({u"thought listing own box and time-out, undecodable picture"_s,
                {item(u"Thought Listing"_s, u"t"_s, u"(n3,d3)"_s), picture(u"p"_s, u"broken.jpg"_s), scale(u"b"_s)},
                {shown(u"fThoughtListing"_s, u"Return"_s), box(u"Please type a thought"_s),
                 box(u"The time for listing thoughts"_s), box(InvalidPicture), shown(u"fScale"_s, u"3"_s)},
                u"99,99,99,99,3"_s});
    // A rating of thoughts that were never listed: a box as the
    // questionnaire is read, and its own as it is reached.
    all.append(
        {u"multiple response key, thought rating without a listing"_s,
         {labelled(item(u"Multiple Response"_s, u"m"_s, u"(p3)"_s)), item(u"Thought Rating"_s, u"tr"_s, u"(p5,qt)"_s)},
         {box(u"In questionnaire q.que, the variable t is identified"_s), shown(u"fMultResp"_s, u"2"_s),
          then(u"space"_s), box(u"In questionnaire q.que, the variable t is to be rated"_s)},
         u"0,1,0,99"_s});

    // The items after such a rating keep their columns and reach the data.
    all.append({u"thought rating without a listing, scale key"_s,
                {item(u"Thought Rating"_s, u"tr"_s, u"(p5,qt)"_s), scale(u"b"_s)},
                {box(u"In questionnaire q.que, the variable t is identified"_s),
                 box(u"In questionnaire q.que, the variable t is to be rated"_s), shown(u"fScale"_s, u"3"_s)},
                u"99,3"_s});

    // ---- fill-in, essay, instructions ----
    // A number of 309 digits is beyond any range: refused like any other.
    all.append({u"fill-in range refusal of 309 digits, scale"_s,
                {item(u"Fill-in-the-Blank"_s, u"f"_s, u"(r1-7)"_s), scale(u"b"_s)},
                {shown(u"fFillBlank"_s, u"type "_s + QString(309, u'9')), then(u"Return"_s),
                 box(u"Please enter a number from 1 to 7"_s), then(u"type 5"_s), then(u"Return"_s),
                 shown(u"fScale"_s, u"3"_s)},
                u"5,3"_s});
    all.append({u"fill-in key, on-line rating"_s,
                {item(u"Fill-in-the-Blank"_s, u"f"_s), rating(u"r"_s), instructions(u"i"_s)},
                {shown(u"fFillBlank"_s, u"type word"_s), then(u"Return"_s), shown(u"fInstruction"_s, u"space"_s)},
                u"word,99,ok"_s});
    all.append({u"fill-in own box, missing movie"_s,
                {item(u"Fill-in-the-Blank"_s, u"f"_s), movie(u"v"_s, u"missing.webm"_s), scale(u"b"_s)},
                {shown(u"fFillBlank"_s, u"Return"_s), box(u"Please type an answer"_s), then(u"type word"_s),
                 then(u"Return"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"word,99,3"_s});
    all.append({u"fill-in time-out, undecodable movie"_s,
                {item(u"Fill-in-the-Blank"_s, u"f"_s, u"(d1)"_s), movie(u"v"_s, u"broken.webm"_s), scale(u"b"_s)},
                {shown(u"fFillBlank"_s), box(VideoError), box(VideoFormat), shown(u"fScale"_s, u"3"_s)},
                u"99,99,3"_s});
    all.append({u"essay key, missing picture"_s,
                {item(u"Essay"_s, u"e"_s), picture(u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
                {shown(u"fEssay"_s, u"type words"_s), then(u"Escape"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"essay time-out, on-line rating"_s,
                {item(u"Essay"_s, u"e"_s, u"(d1)"_s), rating(u"r"_s), scale(u"b"_s)},
                {shown(u"fEssay"_s, u"type words"_s), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    // An essay taken empty: its own box, then the text and the key.
    all.append({u"essay own box, missing sound"_s,
                {item(u"Essay"_s, u"e"_s), sound(u"s"_s, u"missing.wav"_s), scale(u"b"_s)},
                {shown(u"fEssay"_s, u"Escape"_s), box(u"Please write something"_s), then(u"type words"_s),
                 then(u"Escape"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    // An item type the runner does not know: the sequencer's box.
    all.append({u"essay key, unknown item type"_s,
                {item(u"Essay"_s, u"e"_s), item(u"Slide Show"_s, u"x"_s), scale(u"b"_s)},
                {shown(u"fEssay"_s, u"type words"_s), then(u"Escape"_s), box(u"Current item type is defined"_s),
                 shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"instructions key, undecodable movie"_s,
                {instructions(u"i"_s), movie(u"v"_s, u"broken.webm"_s), scale(u"b"_s)},
                {shown(u"fInstruction"_s, u"space"_s), box(VideoError), box(VideoFormat), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"instructions time-out, undecodable sound"_s,
                {instructions(u"i"_s, u"(d1)"_s), sound(u"s"_s, u"broken.wav"_s), scale(u"b"_s)},
                {shown(u"fInstruction"_s), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});

    // ---- pictures, sounds, movies ----
    all.append({u"picture key, missing sound"_s,
                {picture(u"p"_s, u"pic.jpg"_s), sound(u"s"_s, u"missing.wav"_s), scale(u"b"_s)},
                {shown(u"fImage"_s, u"space"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"picture time-out, on-line rating"_s,
                {picture(u"p"_s, u"pic.jpg"_s, u"(d1)"_s), rating(u"r"_s), scale(u"b"_s)},
                {shown(u"fImage"_s), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"sound played, missing picture"_s,
                {sound(u"s"_s, u"tone.wav"_s, u"(d1)"_s), picture(u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
                {shown(u"fSound"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"sound key, undecodable movie"_s,
                {sound(u"s"_s, u"tone.wav"_s), movie(u"v"_s, u"broken.webm"_s), scale(u"b"_s)},
                {shown(u"fSound"_s, u"space"_s), box(VideoError), box(VideoFormat), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"movie played to its end, missing movie"_s,
                {movie(u"v"_s, u"clip.webm"_s), movie(u"w"_s, u"missing.webm"_s), scale(u"b"_s)},
                {shown(u"fMovie"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    // The movie row: a movie that cannot be decoded (the video
    // control's box and the item's own), then a missing movie (the
    // sequencer's box): the first movie goes under its player's error signal.
    all.append({u"movie undecodable, missing movie"_s,
                {movie(u"m1"_s, u"broken.webm"_s), movie(u"m2"_s, u"missing.webm"_s), instructions(u"i"_s)},
                {box(VideoError), box(VideoFormat), box(NotFound), shown(u"fInstruction"_s, u"space"_s)},
                u"99,99,ok"_s});
    all.append({u"movie key, missing document"_s,
                {movie(u"v"_s, u"clip.webm"_s), fileItem(u"Word Document"_s, u"d"_s, u"missing.doc"_s), scale(u"b"_s)},
                {shown(u"fMovie"_s, u"space"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});

    // ---- documents, programs, the on-line rating, the voice key ----
    // LibreOffice refuses the file (it is cut short) as it converts it.
    all.append(
        {u"document undecodable, missing picture"_s,
         {fileItem(u"Word Document"_s, u"d"_s, u"broken.odt"_s), picture(u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
         {box(u"There is a problem displaying the requested document"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
         u"99,99,3"_s});
    // The program has ended; Continue comes after the launch wait.
    all.append({u"program key, missing picture"_s,
                {fileItem(u"Executable"_s, u"x"_s, u"true"_s), picture(u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
                {shown(u"fExecutable"_s), then(u"space"_s, 11000), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"picture key, missing program"_s,
                {picture(u"p"_s, u"pic.jpg"_s), fileItem(u"Executable"_s, u"x"_s, u"nothere.exe"_s), scale(u"b"_s)},
                {shown(u"fImage"_s, u"space"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    all.append({u"custom item program missing, scale"_s,
                {fileItem(u"Custom"_s, u"c"_s, u"nothere.exe"_s), scale(u"b"_s)},
                {shown(u"fCustom"_s), box(u"The requested custom item"_s), shown(u"fScale"_s, u"3"_s)},
                u"99,3"_s});
    all.append({u"on-line rating own box, undecodable picture"_s,
                {rating(u"r"_s, u"(p1)"_s), picture(u"p"_s, u"broken.jpg"_s), scale(u"b"_s)},
                {box(u"The on-line rating item needs"_s), box(InvalidPicture), shown(u"fScale"_s, u"3"_s)},
                u"99,99,3"_s});
    all.append({u"voice response time-out, missing movie"_s,
                {item(u"Voice Response"_s, u"v"_s, u"(d1)"_s), movie(u"w"_s, u"missing.webm"_s), scale(u"b"_s)},
                {shown(u"fVoiceResponse"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"voice,99,3"_s});

    // ---- experiment-level files ----
    Session fileLevel(u"picture file key, missing sound file, questionnaire"_s, {scale(u"b"_s)},
                      {shown(u"fImage"_s, u"space"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)}, u"3"_s, 1);
    fileLevel.entries = {u"pic.jpg"_s, u"missing.wav"_s, u"q.que"_s};
    all.append(fileLevel);

    // A missing-value code with a tab and a lone CR in its line: one field
    // of the row, without them.
    all.append(withFixture({u"missing code with control characters, scale time-out"_s,
                            {scale(u"a"_s, u"(p5,d1)"_s), scale(u"b"_s)},
                            {shown(u"fScale"_s), box(AnswerNow), shown(u"fScale"_s, u"3"_s)},
                            u"77,3"_s},
                           [](const QString &study) { return writeFile(study + u"/missing.txt"_s, "7\t7\r5\r\n"); }));
    // A probe whose tone is longer than the task's 32-bit times is left out
    // with a box naming its record; the rest of the task runs.
    all.append(withFixture({u"probe beyond its range, scale key"_s,
                            {scale(u"a"_s, u"(p5,*1)"_s)},
                            {box(u"Record 1 (line 2) of the probe file: parameter 2"_s), shown(u"fScale"_s, u"3"_s)},
                            u"3"_s},
                           [](const QString &study) {
                               return writeFile(study + u"/probes.csv"_s, "set,name,stimulus,min,max,keys\r\n"
                                                                          "1,a,\"tone(800,1e10)\",0,0,5\r\n"
                                                                          "1,b,x,2000,2000,5\r\n");
                           }));

    // A tone as long as the task's times allow is made as it plays, not ahead.
    all.append(withFixture({u"probe tone of two billion ms, scale key"_s,
                            {scale(u"a"_s, u"(p5,*1)"_s)},
                            {shown(u"fScale"_s, u"3"_s)},
                            u"3"_s},
                           [](const QString &study) {
                               return writeFile(study + u"/probes.csv"_s, "set,name,stimulus,min,max,keys\r\n"
                                                                          "1,a,\"tone(800,2000000000)\",0,0,5\r\n");
                           }));

    // ---- the end of the session: its boxes over the last item's key handler ----
    all.append(withFixture({u"end box: damaged .sav after a scale key"_s,
                            {scale(u"a"_s)},
                            {shown(u"fScale"_s, u"3"_s), box(u"The SPSS data file "_s)},
                            u"3"_s},
                           damagedSav, continuedSav));
    all.append(
        withFixture({u"end box: damaged .sav after a thought rating key"_s,
                     {item(u"Thought Listing"_s, u"t"_s, u"(n3)"_s), item(u"Thought Rating"_s, u"tr"_s, u"(p5,qt)"_s)},
                     {shown(u"fThoughtListing"_s, u"type first"_s), then(u"Return"_s), then(u"Escape"_s),
                      shown(u"fThoughtRate"_s, u"4"_s), box(u"The SPSS data file "_s)},
                     u"first,99,99,4,99,99"_s},
                    damagedSav, continuedSav));
    all.append(withFixture({u"end box: damaged .sav after a sound key"_s,
                            {sound(u"s"_s, u"tone.wav"_s)},
                            {shown(u"fSound"_s, u"space"_s), box(u"The SPSS data file "_s)},
                            u"ok"_s},
                           damagedSav, continuedSav));
    all.append(withFixture({u"end box: full disk after a multiple response key"_s,
                            {labelled(item(u"Multiple Response"_s, u"m"_s, u"(p3)"_s))},
                            {shown(u"fMultResp"_s, u"2"_s), then(u"space"_s), FullDiskBox},
                            u"0,1,0"_s},
                           fullDisk));
    all.append(withFixture({u"end box: full disk after an instructions key"_s,
                            {instructions(u"i"_s)},
                            {shown(u"fInstruction"_s, u"space"_s), FullDiskBox},
                            u"ok"_s},
                           fullDisk));
    all.append(withFixture({u"end box: full disk after an essay key"_s,
                            {item(u"Essay"_s, u"e"_s)},
                            {shown(u"fEssay"_s, u"type words"_s), then(u"Escape"_s), FullDiskBox},
                            u"ok"_s},
                           fullDisk));
    all.append(withFixture({u"end box: full disk after a document key"_s,
                            {fileItem(u"Word Document"_s, u"d"_s, u"text.doc"_s)},
                            // Continue counts once the document has been up for a second.
                            {shown(u"fDocument"_s), then(u"space"_s, 1300), FullDiskBox},
                            u"ok"_s},
                           fullDisk));
    // The lock's holder is waited for 10 s as the session starts and as it
    // ends; Cancel writes without it.
    const QString locked = u"The data files of k in "_s;
    all.append(withFixture({u"end box: lock holder after a picture key"_s,
                            {picture(u"p"_s, u"pic.jpg"_s)},
                            {boxes(locked, u"Escape"_s), shown(u"fImage"_s, u"space"_s), boxes(locked, u"Escape"_s)},
                            u"ok"_s},
                           lockHeld));
    all.append(withFixture({u"end box: lock holder after a thought listing key"_s,
                            {item(u"Thought Listing"_s, u"t"_s, u"(n3)"_s)},
                            {boxes(locked, u"Escape"_s), shown(u"fThoughtListing"_s, u"type first"_s),
                             then(u"Return"_s), then(u"Escape"_s), boxes(locked, u"Escape"_s)},
                            u"first,99,99"_s},
                           lockHeld));
    all.append(withFixture({u"end box: conversion after a fill-in key"_s,
                            {item(u"Fill-in-the-Blank"_s, u"a"_s)},
                            {shown(u"fFillBlank"_s, u"type word"_s), then(u"Return"_s), box(u"The variable a "_s)},
                            u"word"_s},
                           [](const QString &study) { return savWith(study, u"a"_s, u"1"_s); }));
    all.append(withFixture({u"end box: conversion after a movie key"_s,
                            {movie(u"a"_s, u"clip.webm"_s)},
                            {shown(u"fMovie"_s, u"space"_s), box(u"The variable a "_s)},
                            u"ok"_s},
                           [](const QString &study) { return savWith(study, u"a"_s, u"1"_s); }));
    all.append(withFixture({u"end box: conversion after a ranking key"_s,
                            {labelled(item(u"Ranking"_s, u"a"_s, u"(p3)"_s))},
                            {shown(u"fRank"_s), box(u"Item a"_s), then(u"ctrl+Right"_s), box(u"The variable a_01"_s)},
                            u"99,99,99"_s},
                           [](const QString &study) { return savWith(study, u"a_01"_s, u"1"_s); }));
    // A run started from the codes dialog (the codes from the start list):
    // the damaged .sav's box, then the question of the next session.
    Session fromCodes = withFixture(
        {u"end box: damaged .sav after a scale key, codes from the start list"_s,
         {scale(u"a"_s)},
         {shown(u"fScale"_s, u"3"_s), box(u"The SPSS data file "_s), box(u"Begin next session?"_s, u"n"_s)},
         u"3"_s},
        [](const QString &study) { return damagedSav(study) && writeFile(study + u"/autostart.txt"_s, "S1,1\r\n"); },
        continuedSav);
    fromCodes.arguments = QStringList{u"<study>/k.exp,0,0"_s};
    all.append(fromCodes);

    // ---- the about box ----
    // Opened from the main window's Help menu (once the splash window, which
    // goes within 6 s, has gone), left open for its hidden picture and
    // clicked: its credit box takes the focus from it, and it unloads itself
    // while that box is up. The runner must still run once the box is
    // answered, and end when its main window is closed.
    Session about(u"about box closed under its credit box"_s, {},
                  {then(u"search --onlyvisible --name ^Sorvanta$ windowfocus --sync key alt+h"_s, 20000),
                   then(u"a"_s, 1000), then(u"mousemove 512 384 click 1"_s, 31500),
                   box(u"\\\"Sorvanta Loop\\\", written"_s),
                   then(u"search --onlyvisible --name ^Sorvanta$ windowfocus --sync key ctrl+x"_s, 1500)},
                  QString());
    about.arguments = QStringList{};
    all.append(about);
    return all;
}

} // namespace

class TestFailurePaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionEnds_data();
    void sessionEnds();

private:
    SessionTable m_table{sessions()};
};

void TestFailurePaths::initTestCase()
{
    QString error;
    QVERIFY2(m_table.startAll(&error), qPrintable(error));
}

void TestFailurePaths::sessionEnds_data()
{
    m_table.addRows();
}

void TestFailurePaths::sessionEnds()
{
    QFETCH(QString, session);
    m_table.verify(session);
}

QTEST_GUILESS_MAIN(TestFailurePaths)
#include "tst_failurepaths.moc"
