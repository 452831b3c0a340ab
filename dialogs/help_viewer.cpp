#include "dialogs/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "dialogs/translation.h"

namespace velkaro {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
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
    // file is tried here first to give the user the reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(parentWidget(),
                  tr("Cannot open the help file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    file.close();

    // Loading by URL rather than setHtml keeps the links between the file's own sections working.
    // QTextBrowser ignores a request for the page it already shows, so that one is reloaded instead: the
    // file may have changed, and the user may have followed links since.
    const QUrl url = QUrl::fromLocalFile(path);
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
