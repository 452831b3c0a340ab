// The program in Swedish and German: texts read from the real controls, captions that fit their
// boxes, translations that cannot be read, the committed .ts files against the sources, and the
// help file by language.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QXmlStreamReader>

#include "dialogs/captions.h"
#include "dialogs/help_viewer.h"
#include "dialogs/players_set.h"
#include "dialogs/translation.h"
#include "dialogs/yat_highscore.h"
#include "dialogs/yat_inmat.h"
#include "dialogs/yat_settings.h"
#include "tests/dialogs/modal.h"
#include "tests/window/window_fixture.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::WindowTest;

// The directory macro and the slash are joined at compile time, so VELKARO_RESOURCES_DIR has to be
// a string literal without a slash of its own at the end.
QString Resources(const QString& relative) { return QStringLiteral(VELKARO_RESOURCES_DIR "/") + relative; }

// A file that cannot be opened and an empty file both give an empty array. Both callers therefore
// assert on the size straight after the call, or their checks would run on nothing.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window, built after the translation for the test's language ("en" for none) is installed.
class TranslatedWindowTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // No window is made here. A test that needs one calls Start() in its body, and by then the
    // translation is in place. Building the window any earlier would leave it with the texts of
    // the language before.
    void SetUp() override {
        WindowTest::SetUp();
        translation_ = std::make_unique<Translation>(QLocale(QLatin1String(GetParam())));
    }
    // The window goes before the translation, the reverse of the order in which they were made, so
    // that no window outlives the translation it was built under. A test that never called Start()
    // has no window, and the reset then does nothing.
    void TearDown() override {
        window_.reset();
        translation_.reset();
    }
    // False for "en" as well as for "de". Choosing between a Swedish and a German text with it is
    // therefore right only in SwedishAndGermanTest, whose parameters are just those two.
    bool Swedish() const { return QLatin1String(GetParam()) == QLatin1String("sv"); }

    std::unique_ptr<Translation> translation_;
};

TEST_P(TranslatedWindowTest, InstallsTheProgramsTranslation) {
    const QString language = QLatin1String(GetParam());
    // The source texts are English, so for "en" the expected language is the empty string, which
    // the tests of broken files below also read as "no translation loaded".
    EXPECT_EQ(translation_->Language(), language == QLatin1String("en") ? QString() : language);
}

// Adds nothing to its base but a name. GoogleTest ties parameters and TEST_P bodies to the fixture
// named, so this one can have a list without "en", and the base's tests are not run again for it.
class SwedishAndGermanTest : public TranslatedWindowTest {};

TEST_P(SwedishAndGermanTest, CaptionsMenusAndMessagesReadFromTheControls) {
    // Rules=0 selects the Swedish rules, which the expected high-score title further down depends
    // on. With another rule set that title would name another game.
    Start("[Settings]\nRules=0\n");
    const struct {
        const char* control;
        const char* sv;
        const char* de;
    } captions[] = {
        {"Label1", "Ettor", "Einser"},
        {"Label6", "Sexor", "Sechser"},
        {"SifferSumma", "Summa", "Summe oben"},
        {"Label2par", "Två par", "Zwei Paare"},
        {"LabelTretal", "Tretal", "Dreierpasch"},
        {"LabelStorStege", "Stor stege", "Große Straße"},
        {"LabelKok", "Kåk", "Full House"},
        {"LabelYatzy", "Yatzy", "Kniffel"},
        {"TotalSumma", "Totalt", "Endsumme"},
    };
    for (const auto& c : captions)
        EXPECT_EQ(Caption(QLatin1String(c.control))->text(), QString::fromUtf8(Swedish() ? c.sv : c.de)) << c.control;
    EXPECT_EQ(ThrowButton()->text(), Swedish() ? QStringLiteral("Kasta") : QStringLiteral("Würfeln"));

    const struct {
        const char* item;
        const char* sv;
        const char* de;
    } items[] = {
        {"Nyttspel", "&Nytt spel", "&Neues Spiel"},
        {"Topplista1", "&Topplista...", "Be&stenliste..."},
        {"SveRegler", "Yatzy (&svensk)", "Yatzy (&schwedisch)"},
        {"Undo", "Ångra", "Rückgängig"},
        {"Settings", "&Inställningar...", "&Einstellungen..."},
    };
    for (const auto& i : items)
        EXPECT_EQ(Item(QLatin1String(i.item))->text(), QString::fromUtf8(Swedish() ? i.sv : i.de)) << i.item;
    EXPECT_EQ(Item(QStringLiteral("Nyttspel"))->shortcut(), QKeySequence(Qt::Key_F2)) << "shortcuts stay";

    // The high-score dialog, its question, and Qt's own buttons in the same language.
    QString title, question, yes;
    // The handlers are set before the step that opens their dialog: this one before the menu item
    // is triggered, the inner one before the click on Clear. A modal dialog holds up the call that
    // opened it until it is closed. The texts are copied to locals so that the expectations can
    // follow when both dialogs are closed.
    OnModal<THighscore>([&](THighscore* dialog) {
        title = dialog->findChild<QGroupBox*>(QStringLiteral("HiscoreBox"))->title();
        OnModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            yes = box->button(QMessageBox::Yes)->text();
            // Only the question's texts are wanted, so it is answered No. The box must close
            // before the click on Clear can return and the outer handler can accept its own
            // dialog.
            box->button(QMessageBox::No)->click();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Clear")), Qt::LeftButton);
        dialog->accept();
    });
    Item(QStringLiteral("Topplista1"))->trigger();
    EXPECT_EQ(title, Swedish() ? QStringLiteral("Topplista (svensk Yatzy)")
                               : QStringLiteral("Bestenliste (Yatzy, schwedisch)"));
    EXPECT_EQ(question, Swedish() ? QStringLiteral("Är du säker?") : QStringLiteral("Bist du sicher?"));
    // The text of a standard button may carry an access-key mark, which is taken out before
    // comparing. "Ja" is the word in both languages, so no choice by language is needed.
    EXPECT_EQ(yes.remove(QLatin1Char('&')), QStringLiteral("Ja"));
}

// In Swedish a rule set is named in sentences and in the statistics as the menu and the
// high-score dialog name it ("svensk Yatzy"), never by a bare adjective ("svensk").
TEST(RuleSetNamesTest, SwedishNamesTheRuleSetsAsTheMenuDoes) {
    const Translation translation(QLocale(QStringLiteral("sv")));
    const struct {
        RuleSet rules;
        const char* name;
    } cases[] = {{RuleSet::Swedish, "svensk Yatzy"},
                 {RuleSet::American, "amerikansk Yahtzee"},
                 {RuleSet::Kismet, "Kismet"},
                 {RuleSet::Maxi, "Maxi Yatzy"},
                 {RuleSet::Triple, "Trippel-Yatzy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RulesShortName(c.rules), QString::fromUtf8(c.name));
        // The short name must occur word for word in the high-score caption, so retranslating one
        // of them without the other fails here.
        EXPECT_TRUE(HighScoreCaption(c.rules).contains(RulesShortName(c.rules))) << c.name;
    }
}

// Every caption label of the window, those of the rows the current rule set hides included, fits
// its box also in bold (a hinted caption turns bold), in the font the window chose; returns the
// captions measured.
QSet<QString> ExpectCaptionsFit(TForm1& window) {
    QSet<QString> measured;
    // The search goes through all levels below the central widget and takes hidden labels too,
    // since nothing here asks for visibility. Sizes are those the window gave the labels, so it
    // must have been laid out first.
    for (QLabel* label : window.centralWidget()->findChildren<QLabel*>()) {
        QFont bold = label->font();
        // Only this copy turns bold; the label keeps its font. Bold letters are usually wider, so
        // a caption that fits in the regular font could still be cut when it is hinted.
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // An empty label would pass the width check below without having been tested, so it counts
        // as a failure.
        EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        // Two pixels are kept free: a caption 70 pixels wide in bold needs a label of at least 72.
        EXPECT_LE(metrics.horizontalAdvance(label->text()) + 2, label->width())
            << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\" at " << bold.pixelSize()
            << " px";
        EXPECT_LE(metrics.height(), label->height()) << label->objectName().toStdString();
        measured << label->text();
    }
    return measured;
}

TEST_P(TranslatedWindowTest, EveryCaptionOfEveryRuleSetFitsItsBoxAlsoInBold) {
    Start();
    const QSet<QString> measured = ExpectCaptionsFit(*window_);
    // The helper checks the labels it finds and cannot notice one that is absent. Looking up each
    // category's caption in the returned set shows that none was left out, whichever rule set is
    // active.
    for (int c = 0; c < kCategoryCount; ++c)
        EXPECT_TRUE(measured.contains(CategoryCaption(static_cast<Category>(c)))) << "caption " << c << " not measured";
    // The lower bound for the real languages. The test with overlong captions below expects 9 or
    // less, so the two together show that the font shrinks when it must and not before. A font
    // sized in points would report -1 and fail here too.
    EXPECT_GE(window_->font().pixelSize(), 10) << "the step-down went further than the longest words need";
    const QFontMetrics button(ThrowButton()->font());
    EXPECT_LE(button.horizontalAdvance(ThrowButton()->text()) + 8, ThrowButton()->width());
}

// Each menu's access keys, and the menu bar's, are unique in every language.
TEST_P(TranslatedWindowTest, AccessKeysAreUniqueWithinEachMenu) {
    Start();
    std::vector<std::pair<QString, QList<QAction*>>> menus{{QStringLiteral("menu bar"), window_->menuBar()->actions()}};
    // The search is recursive, so submenus are included, each as an entry with its own actions.
    // The titles serve the failure messages.
    for (QMenu* menu : window_->menuBar()->findChildren<QMenu*>()) menus.emplace_back(menu->title(), menu->actions());
    for (const auto& [name, actions] : menus) {
        // A new set for each menu, because the same letter may be used in two different menus.
        QSet<QChar> keys;
        for (QAction* action : actions) {
            // Finds the mark together with the character after it. In "Be&stenliste..." the mark
            // is at 2, so the key is the "s" at 3. Separators and items without a mark give -1 and
            // are skipped. Lower case makes "N" and "n" the same key.
            const qsizetype amp = action->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            if (amp < 0) continue;
            const QChar key = action->text().at(amp + 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << name.toStdString() << ": " << action->text().toStdString();
            keys << key;
        }
    }
}

// The dialogs made as the window makes them, in its font: no text is cut by its control.
TEST_P(TranslatedWindowTest, DialogTextsFitTheirControls) {
    Start();
    const auto expectFits = [](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            // The file buttons' "..." and the tab bar's arrows are no words.
            if (button->text().isEmpty() || button->text() == QLatin1String("...")) continue;
            // A push button is measured by its text plus 8 pixels, because its size hint can
            // include a minimum width set by the style, which would fail buttons whose text fits.
            // For check boxes and radio buttons the size hint is the right measure, since it
            // includes the indicator beside the text.
            if (qobject_cast<QPushButton*>(button) != nullptr) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) + 8,
                          button->width())
                    << button->text().toStdString();
            } else {
                EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
            }
        }
        // Under Qt's default adjust policy the size hint allows for the widest entry, so entries
        // other than the current one are covered as well.
        for (QComboBox* combo : dialog->findChildren<QComboBox*>())
            EXPECT_LE(combo->sizeHint().width(), combo->width()) << combo->currentText().toStdString();
        for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()) + 16, box->width())
                << box->title().toStdString();
    };
    // The dialogs are locals with the window as parent. They are destroyed at the end of the test,
    // before TearDown destroys the window, so the window never deletes them itself.
    TPlayerSettings players(window_->State(), window_.get());
    expectFits(&players);
    // A copy declared before the dialog that is given it, so it is still there when the dialog is
    // destroyed.
    WindowSettings windowSettings = window_->Settings();
    TSettings settings(window_->State(), windowSettings, window_->Config(), window_.get());
    expectFits(&settings);
    TNamnInput name(window_.get());
    expectFits(&name);
    THighscore scores(
        window_->State(), [] {}, [] {}, window_.get());
    // One dialog serves for all rule sets. The active rules are changed first, then
    // ShowHighScores() fills the dialog anew, and only then are its texts measured.
    for (RuleSet rules : RulesMenuOrder()) {
        window_->State().ActiveRules = rules;
        scores.ShowHighScores();
        expectFits(&scores);
    }
}

// What the style adds around a push button's text: its margins and frame, and the default
// button's indicator. Measured for a button without text, since some styles (Fusion) also widen
// any button with text to a minimum width, which is no padding.
int StylePadding(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    // Both features are passed on because a style may reserve space for the default button's
    // indicator, which would otherwise be missing from the result.
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    // With a content width of 0, the width that comes back is what the style adds. The option's
    // text stays empty, since initFrom() copies the widget's general state and no text.
    const QSize content(0, button.fontMetrics().height());
    return button.style()->sizeFromContents(QStyle::CT_PushButton, &option, content, &button).width();
}

// Every push button of every dialog, and Throw, leaves room beside its text in every language:
// the style's padding twice over, so that no text runs from edge to edge ("Abbrechen" did in 73
// pixels). Rows of buttons stay inside their dialog and apart.
TEST_P(TranslatedWindowTest, EveryButtonKeepsRoomAroundItsText) {
    Start();
    const auto expectPadded = [](QWidget* window) {
        const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->text().isEmpty() || button->text() == QLatin1String("...")) continue;
            // With this flag an "&" that marks an access key is not counted in the width, as it is
            // not drawn.
            const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
            // If the style adds 12 pixels and the text takes 60, the button must be at least 60 +
            // 2 * 12 = 84 pixels wide.
            EXPECT_LE(text + 2 * StylePadding(*button), button->width())
                << window->objectName().toStdString() << ": \"" << button->text().toStdString() << "\" is " << text
                << " px wide in a button of " << button->width() << " px";
            // A geometry is given in the coordinates of the parent, so it can be compared with the
            // window's rectangle only for direct children.
            if (button->parentWidget() == window) {
                EXPECT_TRUE(window->rect().contains(button->geometry())) << button->text().toStdString();
            }
            for (QPushButton* other : buttons) {
                // Only siblings share coordinates. Buttons that merely touch do not intersect. A
                // "..." button is skipped above as the one being checked but still appears here as
                // the other one, so its overlap with a button that has words is found.
                if (other != button && other->parentWidget() == button->parentWidget()) {
                    EXPECT_FALSE(other->geometry().intersects(button->geometry()))
                        << button->text().toStdString() << " and " << other->text().toStdString();
                }
            }
        }
    };
    expectPadded(window_.get());
    TPlayerSettings players(window_->State(), window_.get());
    expectPadded(&players);
    WindowSettings windowSettings = window_->Settings();
    TSettings settings(window_->State(), windowSettings, window_->Config(), window_.get());
    expectPadded(&settings);
    TNamnInput name(window_.get());
    expectPadded(&name);
    THighscore scores(
        window_->State(), [] {}, [] {}, window_.get());
    expectPadded(&scores);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindowTest, ::testing::Values("en", "sv", "de"));
INSTANTIATE_TEST_SUITE_P(Languages, SwedishAndGermanTest, ::testing::Values("sv", "de"));

// The territory is dropped and the list stops before English: "de_AT" gives "de", while "en_GB"
// and "C" give an empty list. The help viewer test below shows an empty list leading to the
// English file.
TEST(TranslationTest, PreferredLanguagesEndAtEnglish) {
    const struct {
        const char* locale;
        QStringList codes;
    } cases[] = {
        {"sv_SE", {"sv"}}, {"de_AT", {"de"}}, {"fr_FR", {"fr"}}, {"en_GB", {}}, {"C", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PreferredLanguages(QLocale(QLatin1String(c.locale))), c.codes) << c.locale;
}

// Files that are no translation, loaded as the program loads its own: English, whole and unchanged.
class BrokenTranslationTest : public WindowTest {};

TEST_F(BrokenTranslationTest, AMissingOrBrokenFileLeavesEveryTextEnglish) {
    const QByteArray real = ReadAll(QStringLiteral(":/i18n/velkaro_sv.qm"));
    // Guards the cases below. If the embedded file were missing, ReadAll would return nothing, the
    // cut versions would all be empty, and the test would pass without having tried a damaged
    // file.
    ASSERT_GT(real.size(), 1000);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated to its header", real.left(20)},
        {"truncated to half", real.left(real.size() / 2)},
        {"cut one byte short", real.left(real.size() - 1)},
        {"not a translation", QByteArray("[Settings]\nRules=0\n").repeated(50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name in each round, so that only the bytes differ. Truncate removes what the
        // round before wrote.
        const QString path = dir_.filePath(QStringLiteral("velkaro_sv.qm"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing writes out what is still buffered. Without it the loader could find a shorter
        // file than the case describes, and the test would pass for the wrong reason.
        file.close();
        const auto translation = Translation::FromFile(path);
        EXPECT_TRUE(translation->Language().isEmpty());
        Start();
        EXPECT_EQ(Caption(QStringLiteral("Label1"))->text(), QStringLiteral("Ones"));
        EXPECT_EQ(Caption(QStringLiteral("TotalSumma"))->text(), QStringLiteral("Total"));
        EXPECT_EQ(ThrowButton()->text(), QStringLiteral("Throw"));
        EXPECT_EQ(Item(QStringLiteral("Nyttspel"))->text(), QStringLiteral("&New Game"));
        // The window goes inside the round, while this round's translation still exists, and the
        // next round builds a new one after loading its own file.
        window_.reset();
    }
    EXPECT_TRUE(Translation::FromFile(dir_.filePath(QStringLiteral("gone_sv.qm")))->Language().isEmpty());
}

TEST_F(BrokenTranslationTest, AnEmptyEntryLeavesItsTextEnglish) {
    const auto translation = Translation::FromFile(QStringLiteral(VELKARO_TEST_QM_DIR "/empty_entries.qm"));
    ASSERT_FALSE(translation->Language().isEmpty()) << "the file should load";
    Start();
    EXPECT_EQ(Caption(QStringLiteral("Label1"))->text(), QStringLiteral("Ones"));
    // The counterpart to the English texts around it: this entry has a translation, so its Swedish
    // text proves that the file is in use and that "Ones" and "Throw" are English because their
    // entries are empty.
    EXPECT_EQ(Caption(QStringLiteral("Label2"))->text(), QStringLiteral("Tvåor"));
    EXPECT_EQ(ThrowButton()->text(), QStringLiteral("Throw"));
    // The translation is a local and ends with this body, before the fixture is torn down, so the
    // window has to be destroyed here first.
    window_.reset();
}

TEST_F(BrokenTranslationTest, CaptionsLongerThanAnyTranslationsMakeTheCardsFontStepDown) {
    const auto translation = Translation::FromFile(QStringLiteral(VELKARO_TEST_QM_DIR "/long_captions.qm"));
    ASSERT_FALSE(translation->Language().isEmpty()) << "the file should load";
    Start();
    EXPECT_EQ(Caption(QStringLiteral("Label1"))->text(), QStringLiteral("Augensumme Einser"));
    // At most 9 pixels, below the 10 that the real languages must keep. The call that follows
    // checks that the smaller font is also small enough.
    EXPECT_LE(window_->font().pixelSize(), 9);
    ExpectCaptionsFit(*window_);
    window_.reset();
}

// --- The .ts files ---

struct TsEntry {
    // The context is the name under which a text is looked up, and the comment tells equal sources
    // apart. The type is empty for a finished entry and otherwise holds a word such as
    // "unfinished" or "vanished".
    QString context, source, comment, translation, type;
};

// Reads the file as a stream, keeping the current context and the message being built. A file that
// cannot be opened gives an empty list, which the caller's check on the number of entries catches.
std::vector<TsEntry> ReadTs(const QString& path) {
    std::vector<TsEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return entries;
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            entry = TsEntry{context, {}, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            entry.source = xml.readElementText();
        else if (xml.name() == QLatin1String("comment"))
            entry.comment = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // The attribute is taken before the text, because readElementText() moves the reader
            // on to the end tag, where the attributes are gone.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            // The entry is stored here because the translation follows the source and the comment
            // within a message. A message without a translation element is not recorded.
            entries.push_back(entry);
        }
    }
    // A parse error also ends the loop, so the entries read up to then are returned and this check
    // is what reveals the rest as missing. A child element inside a text that is read raises such
    // an error as well.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

// lupdate over every source, into copies of the committed files: a text added to the sources comes
// out unfinished, one gone from them vanished, so both show the committed files out of date.
TEST(TsFilesTest, MatchTheSourcesAndTranslateEveryText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& committed : QStringLiteral(VELKARO_TS_FILES).split(QLatin1Char('|'))) {
        SCOPED_TRACE(committed.toStdString());
        const QString copy = dir.filePath(QFileInfo(committed).fileName());
        // lupdate rewrites the file it is given, so it works on a copy and the committed one stays
        // as it is. QFile::copy does not overwrite, so two files in the list with the same name
        // would fail here.
        ASSERT_TRUE(QFile::copy(committed, copy));
        QProcess lupdate;
        lupdate.start(QStringLiteral(VELKARO_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("@" VELKARO_TEXT_SOURCES_LIST), QStringLiteral("-ts"), copy});
        // False after a minute without an end, and also when the tool could not be started at all.
        // The exit code is looked at only once the process has ended.
        ASSERT_TRUE(lupdate.waitForFinished(60000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

        const std::vector<TsEntry> entries = ReadTs(copy);
        // Without a minimum, a file that was not read, or was cut short, would pass the loop below
        // with few entries or none.
        ASSERT_GT(entries.size(), 90u);
        QSet<QString> sources;
        for (const TsEntry& e : entries) {
            EXPECT_TRUE(e.type.isEmpty())
                << e.type.toStdString() << ": " << e.context.toStdString() << " \"" << e.source.toStdString() << "\"";
            EXPECT_FALSE(e.translation.isEmpty()) << e.context.toStdString() << " \"" << e.source.toStdString() << "\"";
            // Texts joined to others keep their spaces at the ends.
            EXPECT_EQ(e.translation.startsWith(QLatin1Char(' ')), e.source.startsWith(QLatin1Char(' ')))
                << e.source.toStdString();
            EXPECT_EQ(e.translation.endsWith(QLatin1Char(' ')), e.source.endsWith(QLatin1Char(' ')))
                << e.source.toStdString();
            // Placeholders survive the translation.
            for (const auto& m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(e.source))
                EXPECT_TRUE(e.translation.contains(m.captured())) << e.source.toStdString();
            // The context is part of the key, as in "TForm1|Throw", because the same text may
            // stand in more than one context and be found only in the one it was marked for.
            sources << e.context + QLatin1Char('|') + e.source;
        }
        // The texts of the rule tables, which are translated where they are shown.
        const auto expectEntry = [&](const char* context, std::string_view text) {
            // A string_view need not end in a zero byte, so its length is passed along.
            EXPECT_TRUE(sources.contains(QLatin1String(context) + QLatin1Char('|') +
                                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))))
                << context << " \"" << text << "\"";
        };
        // The loop above sees only entries that lupdate found. A table text it had missed would
        // simply appear in English, so the tables themselves are gone through here.
        for (int c = 0; c < kCategoryCount; ++c) expectEntry("Category", InfoOf(static_cast<Category>(c)).caption);
        for (RuleSet rules : RulesMenuOrder()) {
            expectEntry("RuleSet", InfoOf(rules).menuCaption);
            expectEntry("RuleSet", InfoOf(rules).highScoreCaption);
        }
    }
}

// --- The help file by language ---

TEST(HelpByLanguageTest, TheFileInTheFirstLanguageThatHasOneElseEnglish) {
    QTemporaryDir dir;
    for (const char* name : {"Velkaro.hlp", "Velkaro_sv.hlp", "Velkaro_de.hlp"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file contains its own name, so the text the viewer shows at the end tells which
        // file it opened.
        file.write(QByteArray("<p>") + name + "</p>");
    }
    const QString english = dir.filePath(QStringLiteral("Velkaro.hlp"));
    const struct {
        QStringList languages;
        const char* shown;
    } cases[] = {
        {{}, "Velkaro.hlp"},
        {{"sv"}, "Velkaro_sv.hlp"},
        {{"fr", "de"}, "Velkaro_de.hlp"},
        {{"fi"}, "Velkaro.hlp"},
    };
    // The list is tried in order: for "fr", "de" there is no French file, so the German one is
    // taken. With "fi" alone nothing matches and the English path comes back.
    for (const auto& c : cases)
        EXPECT_EQ(HelpViewer::FileFor(english, c.languages), dir.filePath(QLatin1String(c.shown)))
            << c.languages.join(QLatin1Char(',')).toStdString();

    // The viewer asks the user's locale.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    HelpViewer viewer;
    viewer.ShowContents(english);
    // The default locale belongs to the whole process. It is put back so that later tests in this
    // program do not run in German.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(viewer.Browser()->toPlainText(), QStringLiteral("Velkaro_de.hlp"));
}

// Each translated help file names every rule set and category as the translated window does, and
// every link in it has its target.
TEST(HelpByLanguageTest, TranslatedHelpFilesUseTheWindowsNames) {
    for (const char* code : {"sv", "de"}) {
        SCOPED_TRACE(code);
        const QString html = QString::fromUtf8(ReadAll(Resources(QStringLiteral("help/Velkaro_%1.hlp").arg(code))));
        ASSERT_FALSE(html.isEmpty());
        QTextDocument document;
        document.setHtml(html);
        // Names are looked for in the plain text, where no tags or character entities can
        // interrupt them. The links need the markup and are searched for in the HTML below.
        const QString text = document.toPlainText();
        // Made inside the loop so that it lasts for one round, and the next language starts
        // without this one still in place.
        const Translation translation{QLocale(QLatin1String(code))};
        for (int c = 0; c < kCategoryCount; ++c) {
            // The help names the upper rows as "Ones ... Sixes".
            if (c > static_cast<int>(Category::Ones) && c < static_cast<int>(Category::Sixes)) continue;
            const QString caption = CategoryCaption(static_cast<Category>(c));
            EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
        }
        for (RuleSet rules : RulesMenuOrder()) {
            const QString item = RulesMenuCaption(rules).remove(QLatin1Char('&'));
            EXPECT_TRUE(text.contains(item)) << item.toStdString();
        }
        for (const char* text_ : {"Grand Total", "Throw"}) {
            const QString shown = TForm1::tr(text_);
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
        }
        for (const char* item : {"Zoom &In", "&Zoom Out", "&Actual Size", "Play &Online..."}) {
            // The text is looked up with its "&", which is part of the key, and the mark is
            // removed from the result. Removing it first would find no translation and give back
            // the English words.
            const QString shown = TForm1::tr(item).remove(QLatin1Char('&'));
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
        }
        QSet<QString> targets;
        // The targets are collected before any link is checked, since a link may stand ahead of
        // its target. The raw string needs its own delimiter because the pattern contains a
        // parenthesis followed by a quote, which would end it early.
        for (const auto& m : QRegularExpression(R"re(<a name="([^"]+)")re").globalMatch(html)) targets << m.captured(1);
        for (const auto& m : QRegularExpression(R"re(<a href="#([^"]+)")re").globalMatch(html))
            EXPECT_TRUE(targets.contains(m.captured(1))) << "broken link #" << m.captured(1).toStdString();
    }
}

}  // namespace
}  // namespace velkaro
