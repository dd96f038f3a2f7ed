// DocumentWidget's file: reading it in its encoding, writing back what was
// read where nothing was edited, and exporting the C.
#include "document.h"

#include <quendorak/quendorak.h>

#include <QFileInfo>
#include <QSaveFile>

namespace {

QString writeError(const QString &path, const QSaveFile &file)
{
    const QString reason = file.errorString().isEmpty() ? DocumentWidget::tr("the file could not be written") : file.errorString();
    return DocumentWidget::tr("cannot write %1: %2").arg(path, reason);
}

// QSaveFile writes to a temporary file and puts it in place only on commit(), so a failure leaves
// the earlier file as it was. The tests run in order, and commit() is reached only once all the
// bytes were taken.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (isSpecialFile(path)) {
        *error = DocumentWidget::tr("cannot write %1: it is a folder, a device or a pipe, not a file").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = writeError(path, file);
        return false;
    }
    return true;
}

} // namespace

// setPlainText() sends the same signals as typing, so the mirror and the analysis follow. It also
// empties the undo history: undo cannot go back to the text before a load.
void DocumentWidget::setText(const QString &text)
{
    m_editor->setPlainText(text);
    m_editor->document()->setModified(false);
}

bool DocumentWidget::load(const QString &path, const QString &encoding, const QString &fallback, QString *error)
{
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, error))
        return false;
    // Everything that can fail works on local variables; the members change only after both the
    // reading and the decoding succeeded.
    TextFile file;
    const QString chosen = encoding.isEmpty() ? detectEncoding(bytes, fallback) : encoding;
    if (!file.read(bytes, chosen, error)) {
        *error = tr("%1: %2").arg(QFileInfo(path).fileName(), *error);
        return false;
    }
    m_file = std::move(file);
    m_path = path;
    setText(m_file.editorText());
    Q_EMIT fileChanged();
    return true;
}

// Replaces the editor's text, unsaved edits included, so the caller has to ask first.
bool DocumentWidget::reinterpret(const QString &encoding, QString *error)
{
    TextFile file;
    if (!file.read(m_file.bytes(), encoding, error))
        return false;
    m_file = std::move(file);
    setText(m_file.editorText());
    Q_EMIT fileChanged();
    return true;
}

void DocumentWidget::setEncoding(const QString &encoding)
{
    m_file.setEncoding(encoding);
    Q_EMIT fileChanged();
}

// A file that is gone counts as unchanged, one that is there but cannot be read as changed.
bool DocumentWidget::changedOnDisk() const
{
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    QByteArray bytes;
    QString error;
    return !readRegularFile(m_path, &bytes, &error) || bytes != m_file.bytes();
}

bool DocumentWidget::save(const QString &path, QString *error)
{
    const QStringList lines = text().split(QLatin1Char('\n'));
    QByteArray bytes;
    // Unedited, the file is written back exactly as it was read.
    if (!m_path.isEmpty() && !isModified() && !m_file.converting())
        bytes = m_file.bytes();
    else if (!m_file.write(lines, &bytes, error))
        return false;
    if (!writeFile(path, bytes, error))
        return false;
    // Reached only when the bytes are on disk. After a failed write the path and the modified flag
    // stay as they were, so closing still asks.
    m_file.saved(bytes, lines);
    m_path = path;
    m_editor->document()->setModified(false);
    Q_EMIT fileChanged();
    return true;
}

bool DocumentWidget::exportC(const QString &path, QString *error)
{
    QString c = text();
    // Converts the editor's present text in place instead of taking the C pane's, which may lag
    // behind by an analysis.
    myQuendorakClass::conversion(c);
    // In the pseudo-code's encoding, with its byte-order mark and its most
    // common line break.
    QByteArray bytes;
    // The encoding comes first: if it fails, the target file is not touched.
    return m_file.sameForm().write(c.split(QLatin1Char('\n')), &bytes, error) && writeFile(path, bytes, error);
}
