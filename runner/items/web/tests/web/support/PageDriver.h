#pragma once

#include <QString>

class QWebEngineView;

// Driving the pages of a browser in tests: pages written into a folder,
// scripts run on the page shown (waiting for their result), and waiting for
// a page that holds an element.
void writePage(const QString &folder, const QString &name, const QString &body);
QString runScript(QWebEngineView *browser, const QString &script);
// False when no such page came within ten seconds or the browser went.
bool pageWith(QWebEngineView *browser, const QString &id);
void clickElement(QWebEngineView *browser, const QString &id);
