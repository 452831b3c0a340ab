#include "dialogs/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "config/player_files.h"
#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "dialogs/translation.h"

namespace velkaro {
namespace {

// A browser that reads files only as the game reads the files a player points it at: the help file
// from the bytes the viewer has checked, any other local file (a picture the page shows, a page it
// links to) only when it is a regular file within the bound, so that nothing can hold the window.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    void SetDocument(const QUrl& url, const QByteArray& bytes) {
        url_ = url;
        bytes_ = bytes;
    }

    QVariant loadResource(int type, const QUrl& name) override {
        if (name.adjusted(QUrl::RemoveFragment) == url_) return bytes_;
        if (name.isLocalFile()) {
            const PlayerFileContent file = ReadPlayerFile(name.toLocalFile(), kHelpFileLimit);
            return file.status == PlayerFile::Status::Open ? QVariant(file.bytes) : QVariant();
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    QUrl url_;
    QByteArray bytes_;
};

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new HelpBrowser(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Velkaro Help"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 600);
}

void HelpViewer::ShowContents(const QString& helpFile) {
    const QString path =
        FileFor(QDir(QCoreApplication::applicationDirPath()).filePath(helpFile), PreferredLanguages(QLocale()));
    // QTextBrowser shows an empty page for a file it cannot read and says why only on stderr, so the
    // file is read here, once, and the user told why it cannot be shown. Text with NUL bytes in it is
    // not a help page (and laying out megabytes of such noise would hold the window for seconds).
    const PlayerFileContent file = ReadPlayerFile(path, kHelpFileLimit);
    QString reason = file.reason;
    if (file.status == PlayerFile::Status::Open && file.bytes.contains('\0')) {
        reason = tr("It is not a text file.");
    }
    if (!reason.isEmpty()) {
        ShowError(parentWidget(), tr("Cannot open the help file %1: %2").arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    static_cast<HelpBrowser*>(browser_)->SetDocument(url, file.bytes);

    // Loading by URL rather than setHtml keeps the links between the file's own sections working.
    // QTextBrowser ignores a request for the page it already shows, so that one is reloaded instead: the
    // file may have changed, and the user may have followed links since.
    if (browser_->source().adjusted(QUrl::RemoveFragment) == url) {
        browser_->reload();
    } else {
        browser_->setSource(url, QTextDocument::HtmlResource);
    }
    browser_->clearHistory();
    browser_->verticalScrollBar()->setValue(0);
    if (!isVisible() && !placed_) {
        // The first time, centred on the screen; afterwards where the user left it.
        CentreOnScreen(this);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

QString HelpViewer::FileFor(const QString& path, const QStringList& languages) {
    const QFileInfo english(path);
    for (const QString& code : languages) {
        const QString translated = english.dir().filePath(english.completeBaseName() + QLatin1Char('_') + code +
                                                          QLatin1Char('.') + english.suffix());
        if (QFileInfo(translated).isFile()) return translated;
    }
    return path;
}

}  // namespace velkaro
