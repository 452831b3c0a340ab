#pragma once
// The game of an online table, played in the main window. The table (online::Table, fed by the
// room) is the truth; the window's own Game follows it move by move, through the same handlers a
// click runs, so that the card, the players' window, the Score Sheet, the coach, the standings and
// the records work as in a local game. The faces of a throw are the table's: they reach the
// window's Game through its random source (TableFaces).
//
// Moves made elsewhere are shown one at a time on a StepTimer, at the computer's pace of the
// settings (at once when instant); a display that falls far behind catches up. The person's
// clicks go to the table, which sends them; they take effect when the room returns them. The
// computer seats this machine controls (its own, and those it adopted from a machine that is gone)
// are played by online::AutoPlayer on the same timer: it reads the table, which is always up to
// date, and moves through it.
//
// What happens to the other machines (lost connections, waits, hand-overs, drops) and to this
// one (reconnecting, refused) shows as a note under the card; the table's chat stands beside it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/move.h"
#include "game/services.h"
#include "online/table.h"
#include "window/step_timer.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace velkaro {

namespace online {
class AutoPlayer;
class OnlineTable;
}  // namespace online
class TableHost;

// The window's random source: the given one in a local game; at a table, the faces that the
// table's throw gave, in the order the dice are thrown.
class TableFaces final : public RandomSource {
public:
    explicit TableFaces(std::unique_ptr<RandomSource> local) : local_(std::move(local)) {}
    void Seed(std::uint32_t seed) override {
        if (!feeding_) local_->Seed(seed);
    }
    int Face() override;
    // The next throw's faces, for the dice not held; until Release the local source is not used.
    void Feed(std::deque<int> faces) {
        faces_ = std::move(faces);
        feeding_ = true;
    }
    void Release() {
        faces_.clear();
        feeding_ = false;
    }

private:
    std::unique_ptr<RandomSource> local_;
    std::deque<int> faces_;
    bool feeding_ = false;
};

class OnlineGame : public QObject {
    Q_OBJECT
public:
    // The pending display steps beyond which the display catches up at once, but for the last
    // kCatchUpKeep (about two turns of moves).
    static constexpr std::size_t kFarBehind = 24;
    static constexpr std::size_t kCatchUpKeep = 4;

    // `table` has its seats (its SeatList has arrived). The window's game becomes the table's.
    OnlineGame(TableHost& window, std::unique_ptr<online::OnlineTable> table, TableFaces& faces,
               std::unique_ptr<StepTimer> timer);
    // Still at the table: leaves it (the others give this machine's seats to the computer).
    ~OnlineGame() override;
    // Sets the window's game up as the table's; once the window holds this object.
    void Begin();

    online::Table& Table();
    const online::Table& Table() const;

    // Whether a move of the table is being applied to the window's game: the click handlers then
    // act on the window's game instead of sending.
    bool Applying() const { return applying_; }
    // Whether the person's controls act now: the display has caught up, the game goes on, and the
    // seat on turn is a person of this machine.
    bool LocalTurn() const;
    // Whether `seat` is a person of this machine (and not stopped).
    bool LocalPerson(int seat) const;
    // The game has ended (or stopped) and is all shown: the window may start a local game.
    bool Finished() const;

    // The person's clicks, sent to the table in the order made.
    void Throw();
    void Hold(int die);
    void Book(Category category, int column);
    void Undo();
    // One line to the table's chat, cut to the chat's bounds; false when nothing could be sent.
    bool Say(const QString& line);
    // Leaves the table on purpose, and the room.
    void Leave();

    // The label of the seats of `machine`, as the setup named its first seat, told apart as
    // SeatName tells seats apart.
    QString MachineLabel(const std::string& machine) const;
    // How every window names seat 1..PlayerCount of the table's game shown: as the player setup
    // names a seat (TPlayerSettings::SeatName); where another seat has the same name, followed by
    // its machine ("Computer (good) at anna"), and numbered where that seat is at the same
    // machine ("Computer (good) #2").
    QString SeatName(int seat) const;
    // The note under the card, as shown ("" when none).
    QString NoteText() const;

signals:
    // Every move of the table so far is shown (tests wait on it).
    void CaughtUp();
    // The window's game has taken `move` of the table, made for `seat`, as ApplyMove was given it.
    void MoveShown(const velkaro::Move& move, int seat);

private:
    // One display step: a move the table applied, or a change of who plays the seats.
    struct Step {
        bool local = false;        // a move of this machine, or the seats: shown at once
        std::optional<Move> move;  // none: the seats changed
        int seat = 0;              // the seat the move was made for
        std::string machine;       // the machine that made the move
        std::deque<int> faces;     // a throw's faces, for the dice not held
        std::array<SeatKind, kMaxPlayers + 1> seats{};
        // A booking's or an undo's: the table's state after it, which the window's must match.
        std::optional<online::Hash> digest;
    };

    void SetUpGame();
    void Resync();
    void OnEvent(const online::TableEvent& event);
    void Queue(Step step);
    void QueueSeats();
    void Schedule();
    void Due();
    void Apply(const Step& step);
    void Stop(const QString& why);
    void Send();
    bool OwnComputerToMove();
    std::chrono::milliseconds Pause() const;
    QString Words(online::TableEvent::Reason reason) const;
    // Seat `seat` among seats named `labels` (by seat - 1), told apart by their machines.
    QString ToldApart(const std::vector<QString>& labels, int seat) const;
    // Every seat's name in `state` as the player setup names it.
    static std::vector<QString> Labels(const GameState& state);
    void EnsurePanel();
    void ShowNotes();
    void AddChat(const QString& from, const QString& text);

    TableHost& window_;
    std::unique_ptr<online::OnlineTable> table_;
    TableFaces& faces_;
    std::unique_ptr<StepTimer> timer_;
    std::unique_ptr<online::AutoPlayer> computer_;
    std::deque<Step> queue_;
    std::deque<Move> outbox_;
    // Who played each seat as the last display step of the seats left it.
    std::array<SeatKind, kMaxPlayers + 1> seats_{};
    bool applying_ = false;
    bool stopped_ = false;
    bool left_ = false;      // this machine has left the table (or was dropped)
    bool roomLeft_ = false;  // the game is over and the room left
    // Notes by machine ("" for this machine's own), and the machines whose wait counts down.
    std::map<std::string, QString> notes_;
    std::map<std::string, bool> away_;
    // Another machine's last undo, said until the next booking is shown ("Bo took back Chance").
    QString undone_;
    QPointer<QWidget> panel_;
    QPointer<QLabel> note_;
    QPointer<QPlainTextEdit> chatLog_;
    QPointer<QLineEdit> chatLine_;
    QTimer* countdown_ = nullptr;
};

}  // namespace velkaro
