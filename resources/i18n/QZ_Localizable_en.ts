<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>QZ_Localizable</name>
    <message>
        <source>温馨提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>网络连接不可用,请检查设置</source>
        <translation>Network unavailable, please check your settings</translation>
    </message>
    <message>
        <source>网络请求失败</source>
        <translation>Network request failed</translation>
    </message>
    <message>
        <source>网络请求失败,请重试</source>
        <translation>Network request failed, please try again</translation>
    </message>
</context>
</TS>
