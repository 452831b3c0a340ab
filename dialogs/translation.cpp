#include "dialogs/translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace velkaro {
namespace {

class NonEmptyTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        // A null text sends QCoreApplication on to the next translator, and finally to the source.
        return text.isEmpty() ? QString() : text;
    }
};

// Qt's texts that the program's message boxes and its file dialog show. Some of Qt's catalogues
// on the system (the Swedish one in Debian 12) predate these texts; the program's own translation
// carries them too, and answers when Qt's, which is asked first, has nothing.
[[maybe_unused]] constexpr const char* kQtTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Open"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QFileDialog", "Look in:"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Computer"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "File"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Folder"),
};

}  // namespace

QStringList PreferredLanguages(const QLocale& locale) {
    QStringList codes;
    for (const QString& name : locale.uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::English || language == QLocale::C || language == QLocale::AnyLanguage) break;
        const QString code = QLocale::languageToCode(language);
        if (!codes.contains(code)) codes << code;
    }
    return codes;
}

std::unique_ptr<QTranslator> MakeTranslator() { return std::make_unique<NonEmptyTranslator>(); }

bool Load(QTranslator& translator, const QString& file) {
    // QTranslator checks the file's signature and the bounds of its blocks, and refuses it whole.
    return QFileInfo(file).isFile() && translator.load(file) && !translator.isEmpty();
}

Translation::Translation(const QLocale& locale) {
    for (const QString& code : PreferredLanguages(locale)) {
        if (!Install(QStringLiteral(":/i18n/velkaro_%1.qm").arg(code))) continue;
        language_ = code;
        // qt_<code>.qm pulls in the catalogues of the Qt modules it names (qtbase_<code>.qm); an
        // older one holds the texts itself. Without either, Qt's texts stay English.
        auto qt = MakeTranslator();
        if (qt->load(QStringLiteral("qt_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            qt_ = std::move(qt);
        }
        return;
    }
}

std::unique_ptr<Translation> Translation::FromFile(const QString& file) {
    auto translation = std::make_unique<Translation>(QLocale::c());  // installs nothing by itself
    if (translation->Install(file)) translation->language_ = QFileInfo(file).completeBaseName().section('_', -1);
    return translation;
}

bool Translation::Install(const QString& file) {
    auto translator = MakeTranslator();
    if (!Load(*translator, file)) return false;
    QCoreApplication::installTranslator(translator.get());
    program_ = std::move(translator);
    return true;
}

Translation::~Translation() {
    if (qt_) QCoreApplication::removeTranslator(qt_.get());
    if (program_) QCoreApplication::removeTranslator(program_.get());
}

}  // namespace velkaro
