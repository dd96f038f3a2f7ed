// What the studio's tests share: a window shown offscreen whose messages and
// questions are caught, settings in a folder of their own, and files read
// and written as bytes.
#pragma once

#include "language.h"
#include "mainwindow.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct StudioFixture {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    QStringList messages, questions;
    // The answer to the next questions; NoButton for "Cancel".
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    void useTemporarySettings()
    {
        useEnglish();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        QSettings().clear();
    }
    void start()
    {
        window = std::make_unique<MainWindow>();
        window->setMessageSink([this](const QString &m) { messages << m; });
        window->setAsker([this](const QString &q, QMessageBox::StandardButtons) {
            questions << q;
            return answer;
        });
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        messages.clear();
        questions.clear();
        answer = QMessageBox::Yes;
    }
    // Closed as the user closes it (the layout saved), nothing left to save.
    void stop()
    {
        for (int i = 0; i < window->tabs()->count(); ++i)
            qobject_cast<DocumentWidget *>(window->tabs()->widget(i))->editor()->document()->setModified(false);
        window->close();
        window.reset();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};
