<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A translation whose entries for two texts are empty: those texts must stay English. -->
<TS version="2.1" language="sv_SE">
<context>
    <name>Category</name>
    <message>
        <source>Ones</source>
        <translation></translation>
    </message>
    <message>
        <source>Twos</source>
        <translation>Tvåor</translation>
    </message>
</context>
<context>
    <name>velkaro::TForm1</name>
    <message>
        <source>Throw</source>
        <translation></translation>
    </message>
</context>
</TS>
