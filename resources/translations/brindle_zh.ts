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
    <message>
        <source>Common Word...</source>
        <translation>关键词...</translation>
    </message>
    <message>
        <source>Mapping Tool</source>
        <translation>映射工具</translation>
    </message>
    <message>
        <source>Mapping Tool*</source>
        <translation>映射工具*</translation>
    </message>
    <message>
        <source>Common Word is Set</source>
        <translation>关键词已设置</translation>
    </message>
    <message>
        <source>Not vertically unique.</source>
        <translation>关键词在表头中不唯一。</translation>
    </message>
    <message>
        <source>Must be within header.</source>
        <translation>关键词必须位于表头内。</translation>
    </message>
    <message>
        <source>Set Header Start</source>
        <translation>设为表头起始行</translation>
    </message>
    <message>
        <source>Set Header End</source>
        <translation>设为表头结束行</translation>
    </message>
    <message>
        <source>Set Common Word</source>
        <translation>设为关键词</translation>
    </message>
    <message>
        <source>Add Common Word</source>
        <translation>添加为关键词</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>警告！</translation>
    </message>
    <message>
        <source>Select a keyword/file/sheet before rendering columns.</source>
        <translation>请先选择关键词/文件/工作表，再提取列名。</translation>
    </message>
    <message>
        <source>Rendering columns in progress</source>
        <translation>正在提取列名</translation>
    </message>
    <message>
        <source>Rendering {0}... ({1}/{2}).</source>
        <translation>正在提取 {0}... ({1}/{2})。</translation>
    </message>
    <message>
        <source>Rendering column names done! It took {0}</source>
        <translation>列名提取完成！耗时 {0}</translation>
    </message>
    <message>
        <source>Render failed!</source>
        <translation>提取失败！</translation>
    </message>
    <message>
        <source>Make sure to select the correct file/sheet/keyword!</source>
        <translation>请确认选择了正确的文件/工作表/关键词！</translation>
    </message>
    <message>
        <source>Summary
File(s): {0}
Sheet(s): {1}
Table(s): {2}</source>
        <translation>汇总
文件：{0}
工作表：{1}
表格：{2}</translation>
    </message>
    <message>
        <source>Show Different Levels</source>
        <translation>显示不同层级</translation>
    </message>
    <message>
        <source>Level-{0}</source>
        <translation>层级-{0}</translation>
    </message>
    <message>
        <source>Export Settings</source>
        <translation>导出设置</translation>
    </message>
    <message>
        <source>Import Settings</source>
        <translation>导入设置</translation>
    </message>
    <message>
        <source>Select destination folder and set the file name</source>
        <translation>选择目标文件夹并设置文件名</translation>
    </message>
    <message>
        <source>JSON Files(*.json)</source>
        <translation>JSON 文件(*.json)</translation>
    </message>
    <message>
        <source>Export columns settings aborted!</source>
        <translation>已取消导出列设置！</translation>
    </message>
    <message>
        <source>Export columns settings done!</source>
        <translation>列设置导出完成！</translation>
    </message>
    <message>
        <source>Export columns settings failed!</source>
        <translation>列设置导出失败！</translation>
    </message>
    <message>
        <source>Select the settings JSON file.</source>
        <translation>选择设置 JSON 文件。</translation>
    </message>
    <message>
        <source>Import columns settings aborted!</source>
        <translation>已取消导入列设置！</translation>
    </message>
    <message>
        <source>Import columns settings failed!</source>
        <translation>列设置导入失败！</translation>
    </message>
    <message>
        <source>Import columns settings failed! The file has {0} columns, the tables have {1}.</source>
        <translation>列设置导入失败！文件有 {0} 列，而表格有 {1} 列。</translation>
    </message>
    <message>
        <source>Import columns settings done!</source>
        <translation>列设置导入完成！</translation>
    </message>
    <message>
        <source>Please commit the changes in mapping tool.</source>
        <translation>请先在映射工具中提交更改。</translation>
    </message>
    <message>
        <source>Select columns before combining.</source>
        <translation>请先选择列，再进行合并。</translation>
    </message>
    <message>
        <source>Combining {0}... ({1}/{2}).</source>
        <translation>正在合并 {0}... ({1}/{2})。</translation>
    </message>
    <message>
        <source>Select destination folder and file name</source>
        <translation>选择目标文件夹和文件名</translation>
    </message>
    <message>
        <source>Combining tables is finished! {0} Generating the output file</source>
        <translation>表格合并完成！{0} 正在生成输出文件</translation>
    </message>
    <message>
        <source>Saving aborted.</source>
        <translation>已取消保存。</translation>
    </message>
    <message>
        <source>Generating the output file...</source>
        <translation>正在生成输出文件...</translation>
    </message>
    <message>
        <source>Combining failed!</source>
        <translation>合并失败！</translation>
    </message>
    <message>
        <source>Output file is generated! {0}</source>
        <translation>输出文件已生成！{0}</translation>
    </message>
    <message>
        <source>Success! File Path: {0}</source>
        <translation>成功！文件路径：{0}</translation>
    </message>
    <message>
        <source>Generating file failed!</source>
        <translation>生成文件失败！</translation>
    </message>
    <message>
        <source>File can't be opened!</source>
        <translation>无法打开文件！</translation>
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
    <message>
        <source>Set Table Header</source>
        <translation>设置表头</translation>
    </message>
    <message>
        <source>Start Row</source>
        <translation>起始行</translation>
    </message>
    <message>
        <source>End Row</source>
        <translation>结束行</translation>
    </message>
    <message>
        <source>Render Columns</source>
        <translation>提取列名</translation>
    </message>
    <message>
        <source>Extract column names</source>
        <translation>提取各表的列名</translation>
    </message>
    <message>
        <source>Shared Columns</source>
        <translation>共有列</translation>
    </message>
    <message>
        <source>Other Columns</source>
        <translation>其他列</translation>
    </message>
    <message>
        <source>AI Mapping</source>
        <translation>AI 映射</translation>
    </message>
    <message>
        <source>Missing common word</source>
        <translation>缺少关键词</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Append the tables with selected columns</source>
        <translation>按所选列追加合并表格</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open result file</source>
        <translation>打开结果文件</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Reset app</source>
        <translation>重置应用</translation>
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
<context>
    <name>main</name>
    <message>
        <source>Duplicated Cells are not allowed in the same row!</source>
        <translation>同一行中不允许出现重复单元格！</translation>
    </message>
    <message>
        <source>{column_name} is not assigned on</source>
        <translation>{column_name} 未能分配到</translation>
    </message>
    <message>
        <source>{new_value} has already existed on</source>
        <translation>{new_value} 已存在于</translation>
    </message>
    <message>
        <source>Invalid Selection</source>
        <translation>无效的选择</translation>
    </message>
    <message>
        <source>Please select unique rows with data to peg. Each row can only be selected once.</source>
        <translation>请选择含有数据且互不重复的行进行挂接。每一行只能选择一次。</translation>
    </message>
    <message>
        <source>Selected rows: </source>
        <translation>已选择的行：</translation>
    </message>
    <message>
        <source>, but </source>
        <translation>，但发现 </translation>
    </message>
    <message>
        <source> duplicate row(s) found.</source>
        <translation> 个重复行。</translation>
    </message>
    <message>
        <source>Please select cells with data to peg.</source>
        <translation>请选择含有数据的单元格进行挂接。</translation>
    </message>
    <message>
        <source>Peg to Mapping</source>
        <translation>挂接到映射区</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>View Origin</source>
        <translation>查看原始列名</translation>
    </message>
    <message>
        <source>View Raw Sheet</source>
        <translation>查看原始工作表</translation>
    </message>
    <message>
        <source>Manage Tables</source>
        <translation>管理表格</translation>
    </message>
    <message>
        <source>Manage targeted tables</source>
        <translation>管理参与合并的表格</translation>
    </message>
    <message>
        <source>Unpeg</source>
        <translation>取消挂接</translation>
    </message>
    <message>
        <source>Remove Column</source>
        <translation>删除列</translation>
    </message>
    <message>
        <source>Reloading failed: </source>
        <translation>重新加载失败：</translation>
    </message>
    <message>
        <source>Changes to be commited.</source>
        <translation>有待提交的更改。</translation>
    </message>
    <message>
        <source>No change to be commited.</source>
        <translation>没有待提交的更改。</translation>
    </message>
</context>
<context>
    <name>MappingTool</name>
    <message>
        <source>Mapping Tool</source>
        <translation>映射工具</translation>
    </message>
    <message>
        <source>Column Dataset</source>
        <translation>列数据集</translation>
    </message>
    <message>
        <source>Mapping Area</source>
        <translation>映射区</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>File|Sheet|Table</source>
        <translation>文件|工作表|表格</translation>
    </message>
    <message>
        <source>Press &quot;Ctrl + D&quot; to select the duplicated cells.</source>
        <translation>按 &quot;Ctrl + D&quot; 选择内容相同的单元格。</translation>
    </message>
    <message>
        <source>Peg</source>
        <translation>挂接</translation>
    </message>
    <message>
        <source>Peg to mapping area</source>
        <translation>挂接到映射区</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Rename the column name</source>
        <translation>重命名列名</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>View original value</source>
        <translation>查看原始值</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>原表</translation>
    </message>
    <message>
        <source>View the raw sheet</source>
        <translation>查看原始工作表</translation>
    </message>
    <message>
        <source>Manage Tables</source>
        <translation>管理表格</translation>
    </message>
    <message>
        <source>Manage targeted tables &quot;Ctrl + T&quot;</source>
        <translation>管理参与合并的表格 &quot;Ctrl + T&quot;</translation>
    </message>
    <message>
        <source>ChatGPT</source>
        <translation>ChatGPT</translation>
    </message>
    <message>
        <source>AI Mapping</source>
        <translation>AI 映射</translation>
    </message>
    <message>
        <source>Unpeg</source>
        <translation>取消挂接</translation>
    </message>
    <message>
        <source>Unpeg the column name</source>
        <translation>取消挂接该列名</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Remove the column</source>
        <translation>删除该列</translation>
    </message>
</context>
<context>
    <name>PegPage</name>
    <message>
        <source>Peg</source>
        <translation>挂接</translation>
    </message>
    <message>
        <source>1. Peg to Existing Mapping Column (OR)</source>
        <translation>1. 挂接到已有的映射列（或）</translation>
    </message>
    <message>
        <source>2. Create a New Mapping Column</source>
        <translation>2. 新建映射列</translation>
    </message>
    <message>
        <source>Column Level - {0}</source>
        <translation>列层级 - {0}</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RenameColumn</name>
    <message>
        <source>Rename Column Name</source>
        <translation>重命名列名</translation>
    </message>
    <message>
        <source>Column Level - {0}</source>
        <translation>列层级 - {0}</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OriginalColumnName</name>
    <message>
        <source>Origin</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Original Column</source>
        <translation>原始列名</translation>
    </message>
</context>
<context>
    <name>ToggleTablesWindow</name>
    <message>
        <source>Manage Tables</source>
        <translation>管理表格</translation>
    </message>
    <message>
        <source>Toggle the tables for combination</source>
        <translation>选择参与合并的表格</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CSV Preview</name>
    <message>
        <source>CSV Preview</source>
        <translation>CSV 预览</translation>
    </message>
    <message>
        <source>Select CSV File</source>
        <translation>选择 CSV 文件</translation>
    </message>
    <message>
        <source>Preview CSV File</source>
        <translation>预览 CSV 文件</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Delimiter</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <source>First N rows</source>
        <translation>前 N 行</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>逗号</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>分号</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>制表符</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>空格</translation>
    </message>
    <message>
        <source>Loading {0}...</source>
        <translation>正在加载 {0}...</translation>
    </message>
    <message>
        <source>Loaded {0} first {1} rows...</source>
        <translation>已加载 {0} 的前 {1} 行...</translation>
    </message>
    <message>
        <source>Error loading {0}...</source>
        <translation>加载 {0} 出错...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
</TS>
