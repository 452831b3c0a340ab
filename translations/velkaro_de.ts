<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccessibleName</name>
    <message>
        <source>%1, column %2</source>
        <translation>%1, Spalte %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>free</source>
        <translation>frei</translation>
    </message>
    <message>
        <source>Die %1, not thrown yet</source>
        <translation>Würfel %1, noch nicht geworfen</translation>
    </message>
    <message>
        <source>Die %1 shows %2, held</source>
        <translation>Würfel %1 zeigt %2, gehalten</translation>
    </message>
    <message>
        <source>Die %1 shows %2</source>
        <translation>Würfel %1 zeigt %2</translation>
    </message>
    <message>
        <source>Throw, the game is over</source>
        <translation>Würfeln, das Spiel ist zu Ende</translation>
    </message>
    <message>
        <source>Throw, no throws left</source>
        <translation>Würfeln, keine Würfe mehr</translation>
    </message>
    <message>
        <source>Throw, 1 throw left</source>
        <translation>Würfeln, noch 1 Wurf</translation>
    </message>
    <message>
        <source>Throw, %1 throws left</source>
        <translation>Würfeln, noch %1 Würfe</translation>
    </message>
    <message>
        <source>Key %1 holds or releases it</source>
        <translation>Taste %1 hält den Würfel oder gibt ihn frei</translation>
    </message>
</context>
<context>
    <name>Category</name>
    <message>
        <source>Ones</source>
        <translation>Einser</translation>
    </message>
    <message>
        <source>Twos</source>
        <translation>Zweier</translation>
    </message>
    <message>
        <source>Threes</source>
        <translation>Dreier</translation>
    </message>
    <message>
        <source>Fours</source>
        <translation>Vierer</translation>
    </message>
    <message>
        <source>Fives</source>
        <translation>Fünfer</translation>
    </message>
    <message>
        <source>Sixes</source>
        <translation>Sechser</translation>
    </message>
    <message>
        <source>1 Pair</source>
        <translation>Ein Paar</translation>
    </message>
    <message>
        <source>2 Pairs</source>
        <translation>Zwei Paare</translation>
    </message>
    <message>
        <source>3 Pairs</source>
        <translation>Drei Paare</translation>
    </message>
    <message>
        <source>2 Pair Color</source>
        <translation>Zwei Farbpaare</translation>
    </message>
    <message>
        <source>3 of a Kind</source>
        <translation>Dreierpasch</translation>
    </message>
    <message>
        <source>4 of a Kind</source>
        <translation>Viererpasch</translation>
    </message>
    <message>
        <source>5 of a Kind</source>
        <translation>Fünferpasch</translation>
    </message>
    <message>
        <source>Small Straight</source>
        <translation>Kleine Straße</translation>
    </message>
    <message>
        <source>Large Straight</source>
        <translation>Große Straße</translation>
    </message>
    <message>
        <source>Full Straight</source>
        <translation>Volle Straße</translation>
    </message>
    <message>
        <source>Flush</source>
        <translation>Flush</translation>
    </message>
    <message>
        <source>Color House</source>
        <translation>Farb-Full-House</translation>
    </message>
    <message>
        <source>Full House</source>
        <translation>Full House</translation>
    </message>
    <message>
        <source>Villa (3 + 3)</source>
        <translation>Villa (3 + 3)</translation>
    </message>
    <message>
        <source>Tower (2 + 4)</source>
        <translation>Turm (2 + 4)</translation>
    </message>
    <message>
        <source>Chance</source>
        <translation>Chance</translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation>Kniffel</translation>
    </message>
</context>
<context>
    <name>ConfigWriteError</name>
    <message>
        <source>The lock file %1 cannot be created.</source>
        <translation>Die Sperrdatei %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Another program has held the lock file %1 for %2 seconds.</source>
        <translation>Ein anderes Programm hält die Sperrdatei %1 seit %2 Sekunden.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Schreiben in %1 nicht möglich</translation>
    </message>
    <message>
        <source>The directory %1 cannot be created.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source> It is left as it is: a file this large is not a configuration file of this game.</source>
        <translation> Sie bleibt unverändert: Eine so große Datei ist keine Konfigurationsdatei dieses Spiels.</translation>
    </message>
    <message>
        <source>The file would grow to more than %1 MiB, more than this game reads; it is left as it is.</source>
        <translation>Die Datei würde auf mehr als %1 MiB wachsen, mehr als dieses Spiel liest; sie bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>PlayerFile</name>
    <message>
        <source>No such file or directory.</source>
        <translation>Datei oder Verzeichnis nicht gefunden.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is too large (more than %1).</source>
        <translation>Sie ist zu groß (mehr als %1).</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Verzeichnis</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RuleSet</name>
    <message>
        <source>Yathzee (&amp;Swedish)</source>
        <translation>Yatzy (&amp;schwedisch)</translation>
    </message>
    <message>
        <source>&amp;Yathzee (American)</source>
        <translation>&amp;Yahtzee (amerikanisch)</translation>
    </message>
    <message>
        <source>&amp;Kismet</source>
        <translation>&amp;Kismet</translation>
    </message>
    <message>
        <source>&amp;Maxi Yathzee</source>
        <translation>&amp;Maxi Yatzy</translation>
    </message>
    <message>
        <source>&amp;Triple Yathzee</source>
        <translation>&amp;Triple Yahtzee</translation>
    </message>
    <message>
        <source>HighScores (Swedish Yahtzee)</source>
        <translation>Bestenliste (Yatzy, schwedisch)</translation>
    </message>
    <message>
        <source>HighScores (American Yahtzee)</source>
        <translation>Bestenliste (Yahtzee, amerikanisch)</translation>
    </message>
    <message>
        <source>HighScores (Kismet)</source>
        <translation>Bestenliste (Kismet)</translation>
    </message>
    <message>
        <source>HighScores (Maxi Yahtzee)</source>
        <translation>Bestenliste (Maxi Yatzy)</translation>
    </message>
    <message>
        <source>HighScores (Triple Yahtzee)</source>
        <translation>Bestenliste (Triple Yahtzee)</translation>
    </message>
</context>
<context>
    <name>velkaro::HelpViewer</name>
    <message>
        <source>Velkaro Help</source>
        <translation>Velkaro-Hilfe</translation>
    </message>
    <message>
        <source>Cannot open the help file %1: %2</source>
        <translation>Die Hilfedatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>It is not a text file.</source>
        <translation>Es ist keine Textdatei.</translation>
    </message>
</context>
<context>
    <name>velkaro::TForm1</name>
    <message>
        <source>the dice fit</source>
        <translation>die Würfel passen</translation>
    </message>
    <message>
        <source>Grand Total</source>
        <translation>Gesamtsumme</translation>
    </message>
    <message>
        <source>Total</source>
        <comment>upper sum</comment>
        <translation>Summe oben</translation>
    </message>
    <message>
        <source>Bonus</source>
        <comment>upper bonus</comment>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Total</source>
        <comment>card total</comment>
        <translation>Endsumme</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Spiel</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;High Scores...</source>
        <translation>Be&amp;stenliste...</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Regeln</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>S&amp;ound</source>
        <translation>&amp;Ton</translation>
    </message>
    <message>
        <source>&amp;Players...</source>
        <translation>&amp;Spieler...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Würfeln</translation>
    </message>
    <message>
        <source>Sorry, no high score... Better luck next time!</source>
        <translation>Leider kein Platz in der Bestenliste... Mehr Glück beim nächsten Mal!</translation>
    </message>
    <message>
        <source>Velkaro 2.2
Released: 24th November 97</source>
        <translation>Velkaro 2.2
Veröffentlicht: 24. November 97</translation>
    </message>
</context>
<context>
    <name>velkaro::THighscore</name>
    <message>
        <source>Highscores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Bist du sicher?</translation>
    </message>
</context>
<context>
    <name>velkaro::TNamnInput</name>
    <message>
        <source>Congratulations</source>
        <translation>Glückwunsch</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Dein Name</translation>
    </message>
    <message>
        <source>You got a highscore!</source>
        <translation>Du bist in der Bestenliste!</translation>
    </message>
    <message>
        <source>Please enter your name:</source>
        <translation>Bitte gib deinen Namen ein:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayerSettings</name>
    <message>
        <source>Player Settings</source>
        <translation>Spielereinstellungen</translation>
    </message>
    <message>
        <source>Number of Players</source>
        <translation>Anzahl der Spieler</translation>
    </message>
    <message>
        <source>Player Names</source>
        <translation>Namen der Spieler</translation>
    </message>
    <message>
        <source>Name of player %1</source>
        <translation>Name von Spieler %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayers</name>
    <message>
        <source>Players Score</source>
        <translation>Punktestand</translation>
    </message>
    <message>
        <source>Player scores</source>
        <translation>Punkte der Spieler</translation>
    </message>
    <message>
        <source>Player %1</source>
        <translation>Spieler %1</translation>
    </message>
</context>
<context>
    <name>velkaro::TSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Wurf</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Halten</translation>
    </message>
    <message>
        <source>Unselect</source>
        <translation>Freigeben</translation>
    </message>
    <message>
        <source>High Score</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation>Kniffel</translation>
    </message>
    <message>
        <source>%1 sound file</source>
        <translation>Klangdatei für %1</translation>
    </message>
    <message>
        <source>Choose the %1 sound file</source>
        <translation>Klangdatei für %1 wählen</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klänge</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Wave-Dateien (*.wav)</translation>
    </message>
</context>
</TS>
