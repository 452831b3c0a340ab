<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccessibleName</name>
    <message>
        <source>%1, column %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die %1, not thrown yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die %1 shows %2, held</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die %1 shows %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw, the game is over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw, no throws left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw, 1 throw left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw, %1 throws left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Category</name>
    <message>
        <source>Ones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Twos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sixes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Pair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Pairs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Pairs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Pair Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 of a Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 of a Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 of a Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Straight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large Straight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Straight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color House</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full House</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Villa (3 + 3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tower (2 + 4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigWriteError</name>
    <message>
        <source>It is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lock file %1 cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another program has held the lock file %1 for %2 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The directory %1 cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RuleSet</name>
    <message>
        <source>Yathzee (&amp;Swedish)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yathzee (American)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Kismet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Maxi Yathzee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Triple Yathzee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HighScores (Swedish Yahtzee)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HighScores (American Yahtzee)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HighScores (Kismet)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HighScores (Maxi Yahtzee)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HighScores (Triple Yahtzee)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::HelpViewer</name>
    <message>
        <source>Velkaro Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the help file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::TForm1</name>
    <message>
        <source>the dice fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grand Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <comment>upper sum</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bonus</source>
        <comment>upper bonus</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <comment>card total</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;High Scores...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Players...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, no high score... Better luck next time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velkaro 2.2
Released: 24th November 97</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::THighscore</name>
    <message>
        <source>Highscores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::TNamnInput</name>
    <message>
        <source>Congratulations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You got a highscore!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayerSettings</name>
    <message>
        <source>Player Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of Players</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Player Names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of player %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayers</name>
    <message>
        <source>Players Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Player scores</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>velkaro::TSettings</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unselect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the %1 sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
