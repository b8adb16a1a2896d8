<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>main</name>
    <message>
        <location filename="../../src/app/src/utility_functions.cpp" line="10"/>
        <source>It took {0} hours {1} minutes {2} seconds.</source>
        <translation>耗时 {0} 小时 {1} 分 {2} 秒。</translation>
    </message>
    <message>
        <source>Activity Log</source>
        <translation>活动日志</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>搜索...</translation>
    </message>
</context>
</TS>
