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
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Merge Type:</source>
        <translation>合并方式：</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Stack tables vertically (append rows)</source>
        <translation>纵向堆叠表格（追加行）</translation>
    </message>
    <message>
        <source>Merge tables horizontally (side-by-side)</source>
        <translation>横向合并表格（并排）</translation>
    </message>
    <message>
        <source>There is no activity log yet</source>
        <translation>暂无活动日志</translation>
    </message>
    <message>
        <source>Import Data</source>
        <translation>导入数据</translation>
    </message>
    <message>
        <source>Files (*.xlsx *.xls *xlsm *xlsb *.csv)</source>
        <translation>文件 (*.xlsx *.xls *xlsm *xlsb *.csv)</translation>
    </message>
    <message>
        <source>Open File Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Open Files</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Excel Workbook(*.xlsx)</source>
        <translation>Excel 工作簿(*.xlsx)</translation>
    </message>
    <message>
        <source>Excel Macro-Enabled Workbook (*.xlsm)</source>
        <translation>Excel 启用宏的工作簿 (*.xlsm)</translation>
    </message>
    <message>
        <source>Excel Binary Workbook (*.xlsb)</source>
        <translation>Excel 二进制工作簿 (*.xlsb)</translation>
    </message>
    <message>
        <source>CSV File(*.csv)</source>
        <translation>CSV 文件(*.csv)</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>逗号</translation>
    </message>
    <message>
        <source>Loaded {0}... ({1}/{2}).</source>
        <translation>已加载 {0}……（{1}/{2}）。</translation>
    </message>
    <message>
        <source>{0} corrupt file(s);
{1} good files.</source>
        <translation>{0} 个损坏文件；
{1} 个正常文件。</translation>
    </message>
    <message>
        <source>Total {0} good files</source>
        <translation>共 {0} 个正常文件</translation>
    </message>
    <message>
        <source>Loaded files ({0}/{1}) done! {2}</source>
        <translation>文件加载完成（{0}/{1}）！{2}</translation>
    </message>
    <message>
        <source>Loading files failed.</source>
        <translation>文件加载失败。</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>全部取消</translation>
    </message>
    <message>
        <source>Deselect Files</source>
        <translation>取消关联文件</translation>
    </message>
    <message>
        <source>CSV Preview</source>
        <translation>CSV 预览</translation>
    </message>
    <message>
        <source>Reloaded </source>
        <translation>已重新加载 </translation>
    </message>
    <message>
        <source>This sheet is dis-associated with some file(s)</source>
        <translation>此工作表已与部分文件取消关联</translation>
    </message>
    <message>
        <source>This sheet is dis-associated with all file(s)</source>
        <translation>此工作表已与全部文件取消关联</translation>
    </message>
    <message>
        <source>Select the sheet to combine</source>
        <translation>选择要合并的工作表</translation>
    </message>
    <message>
        <source>Deselect file to dissociate with sheet</source>
        <translation>取消勾选文件以解除其与该工作表的关联</translation>
    </message>
    <message>
        <source>The horizontal merge will be available here soon.</source>
        <translation>横向合并功能即将在此提供。</translation>
    </message>
    <message>
        <source>EMAIL - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;This field is required&lt;/span&gt;</source>
        <translation>邮箱 - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;此项为必填项&lt;/span&gt;</translation>
    </message>
    <message>
        <source>EMAIL - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;User not found&lt;/span&gt;</source>
        <translation>邮箱 - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;用户不存在&lt;/span&gt;</translation>
    </message>
    <message>
        <source>PASSWORD - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;This field is required&lt;/span&gt;</source>
        <translation>密码 - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;此项为必填项&lt;/span&gt;</translation>
    </message>
    <message>
        <source>PASSWORD - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;Wrong password&lt;/span&gt;</source>
        <translation>密码 - &lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;密码错误&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Cannot retrieve data from server</source>
        <translation>无法从服务器获取数据</translation>
    </message>
    <message>
        <source>Email not verified, &lt;a href=&quot;{0}/account{1}&quot; style=&quot;color: {2};&quot;&gt;verify email&lt;/a&gt;</source>
        <translation>邮箱尚未验证，&lt;a href=&quot;{0}/account{1}&quot; style=&quot;color: {2};&quot;&gt;验证邮箱&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;Version too low,&lt;/span&gt; &lt;a href=&quot;{1}/download&quot; style=&quot;color: {2};&quot;&gt;update&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;color: {0}; font-style: italic;&quot;&gt;版本过低，&lt;/span&gt; &lt;a href=&quot;{1}/download&quot; style=&quot;color: {2};&quot;&gt;立即更新&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>CONNECT TO {0}</source>
        <translation>登录 {0}</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;{0}/reset_password&quot; style=&quot;text-decoration: none;&quot;&gt;Forgot your password?&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;{0}/reset_password&quot; style=&quot;text-decoration: none;&quot;&gt;忘记密码？&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Need an account? &lt;a href=&quot;{0}/register&quot; style=&quot;text-decoration: none;&quot;&gt;Register&lt;/a&gt;</source>
        <translation>还没有账号？&lt;a href=&quot;{0}/register&quot; style=&quot;text-decoration: none;&quot;&gt;注册&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Account Settings</source>
        <translation>账户设置</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Getting Started Guide</source>
        <translation>入门指南</translation>
    </message>
    <message>
        <source>Need Help</source>
        <translation>需要帮助</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>版本说明</translation>
    </message>
    <message>
        <source>Activity Log</source>
        <translation>活动日志</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Select Sheets</source>
        <translation>选择工作表</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>EMAIL</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Login with:</source>
        <translation>其他登录方式：</translation>
    </message>
    <message>
        <source>Social Login</source>
        <translation>社交账号登录</translation>
    </message>
    <message>
        <source>WeChat</source>
        <translation>微信</translation>
    </message>
    <message>
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>Apple</source>
        <translation>Apple</translation>
    </message>
    <message>
        <source>Wechat login</source>
        <translation>微信登录</translation>
    </message>
    <message>
        <source>Google login</source>
        <translation>Google 登录</translation>
    </message>
    <message>
        <source>Apple login</source>
        <translation>Apple 登录</translation>
    </message>
</context>
</TS>
