#pragma once
// The game's help window: shows the HTML help file that lives beside the program.

#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace velkaro {

// A plain non-modal window around a QTextBrowser; links inside the file work, links out of it are
// handed to the desktop.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Opens the contents page (the top) of `helpFile` and brings the window to the front. A bare name
    // such as "Velkaro.hlp" is looked up in the program's directory; an absolute path is taken as it is.
    // Of the file, the one in the user's language is shown where it lies beside it (FileFor).
    // A file that cannot be read is reported in an error box (with the path and the system's reason),
    // and the window is left as it was; so is anything but a regular file (a FIFO, a device, a
    // directory), a file larger than kHelpFileLimit (config/player_files.h) and one with NUL bytes.
    void ShowContents(const QString& helpFile);

    // The file in the first of `languages` (ISO 639 codes, in order of preference) that exists beside
    // `path`, named with the code before the suffix ("Velkaro_sv.hlp" for "Velkaro.hlp"); `path` when
    // there is none.
    static QString FileFor(const QString& path, const QStringList& languages);

    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    bool placed_ = false;
};

}  // namespace velkaro
