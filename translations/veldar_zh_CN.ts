<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ControlCodes</name>
    <message>
        <source>MUTE</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>SOLO</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>PHASE</source>
        <translation>声像</translation>
    </message>
    <message>
        <source>BAND%1 GAIN</source>
        <translation>BAND%1 GAIN</translation>
    </message>
    <message>
        <source>BAND%1 FRE</source>
        <translation>BAND%1 FRE</translation>
    </message>
    <message>
        <source>BAND%1 Q</source>
        <translation>BAND%1 Q</translation>
    </message>
    <message>
        <source>HPF</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>LPF</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>BAND%1</source>
        <translation>BAND%1</translation>
    </message>
    <message>
        <source>48V</source>
        <translation>48V</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>MAIN VOL</source>
        <translation>MAIN VOL</translation>
    </message>
    <message>
        <source>AUX1</source>
        <translation>AUX1</translation>
    </message>
    <message>
        <source>AUX2</source>
        <translation>AUX2</translation>
    </message>
    <message>
        <source>AUX3</source>
        <translation>AUX3</translation>
    </message>
    <message>
        <source>AUX4</source>
        <translation>AUX4</translation>
    </message>
    <message>
        <source>DANTE 1</source>
        <translation>DANTE 1</translation>
    </message>
    <message>
        <source>DANTE 2</source>
        <translation>DANTE 2</translation>
    </message>
    <message>
        <source>DANTE 3</source>
        <translation>DANTE 3</translation>
    </message>
    <message>
        <source>DANTE 4</source>
        <translation>DANTE 4</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Reverberation</source>
        <translation>混响</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阀值</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>启动时间</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>释放时间</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>OUT VOL</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Delay%1</source>
        <translation>延时%1</translation>
    </message>
    <message>
        <source>Rev time</source>
        <translation>混响时间</translation>
    </message>
    <message>
        <source>Pre delay%1</source>
        <translation>预延时%1</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
</context>
<context>
    <name>EditorHost</name>
    <message>
        <source>Give EDITOR:N, e.g. peq:3.</source>
        <translation>请给出 编辑器:N，例如 peq:3。</translation>
    </message>
    <message>
        <source>No editor %1: peq, dyn, fx, sends, limiter or geq.</source>
        <translation>没有编辑器 %1：可用 peq、dyn、fx、sends、limiter 或 geq。</translation>
    </message>
    <message>
        <source>%1 takes a number from 1 to %2.</source>
        <translation>%1 需要 1 到 %2 之间的数字。</translation>
    </message>
</context>
<context>
    <name>EditorWidgets</name>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>GroupStore</name>
    <message>
        <source>The group set-up in %1 cannot be used (%2); the groups start empty.</source>
        <translation>%1 中的分组设置无法使用（%2）；分组从空开始。</translation>
    </message>
    <message>
        <source>The file is kept as %1.</source>
        <translation>该文件保留为 %1。</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>it is not a group file</source>
        <translation>不是分组文件</translation>
    </message>
</context>
<context>
    <name>LegacyDatabase</name>
    <message>
        <source>%1 is not an Access database.</source>
        <translation>%1 不是 Access 数据库。</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file.</source>
        <translation>无法打开 %1：文件不存在。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>ONLINE</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>DISCONNECT</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>CANNOT CONNECT.</source>
        <translation>连接失败.</translation>
    </message>
    <message>
        <source>Current version：%1</source>
        <translation>当前版本：%1</translation>
    </message>
</context>
<context>
    <name>MainTexts</name>
    <message>
        <source>Not a device address: %1</source>
        <translation>不是设备地址：%1</translation>
    </message>
    <message>
        <source>No network to search.</source>
        <translation>没有可搜索的网络。</translation>
    </message>
    <message>
        <source>Scene %1</source>
        <translation>场景 %1</translation>
    </message>
    <message>
        <source>DEVICE SETTING</source>
        <translation>设备设置</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <comment>device page</comment>
        <translation>连接</translation>
    </message>
    <message>
        <source>LIMIT</source>
        <translation>LIMIT</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>演示</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>设备IP:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Confirm the device address</source>
        <translation>确认设备地址</translation>
    </message>
    <message>
        <source>SPAN TIME:</source>
        <translation>时间间隔:</translation>
    </message>
    <message>
        <source>Confirm the span time</source>
        <translation>确认时间间隔</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Search progress</source>
        <translation>搜索进度</translation>
    </message>
    <message>
        <source>DEVICE IP</source>
        <translation>设备IP</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Devices found</source>
        <translation>找到的设备</translation>
    </message>
    <message>
        <source>LIMIT %1</source>
        <translation>LIMIT %1</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save a scene</source>
        <translation>保存场景</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>命名</translation>
    </message>
    <message>
        <source>RECALL</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>LOCAL</source>
        <translation>本地升级</translation>
    </message>
    <message>
        <source>UPDATE</source>
        <translation>远程升级</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Update progress</source>
        <translation>升级进度</translation>
    </message>
    <message>
        <source>Device version</source>
        <translation>设备版本</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Member %1</source>
        <translation>成员 %1</translation>
    </message>
    <message>
        <source>Link %1</source>
        <translation>联动 %1</translation>
    </message>
    <message>
        <source>MUTE GROUP</source>
        <translation>静音分组</translation>
    </message>
    <message>
        <source>MUTE GROUP NAME</source>
        <translation>静音分组名称</translation>
    </message>
    <message>
        <source>CONTROL GROUP</source>
        <translation>控制分组</translation>
    </message>
    <message>
        <source>CONTROL GROUP NAME</source>
        <translation>控制分组名称</translation>
    </message>
    <message>
        <source>VIEW GROUP</source>
        <translation>视图分组</translation>
    </message>
    <message>
        <source>VIEW GROUP NAME</source>
        <translation>视图分组名称</translation>
    </message>
    <message>
        <source>CH1-8</source>
        <translation>通道1-8</translation>
    </message>
    <message>
        <source>CH9-12</source>
        <translation>通道9-12</translation>
    </message>
    <message>
        <source>EFFECT</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>辅助输出</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Selected strip</source>
        <translation>选中的通道</translation>
    </message>
    <message>
        <source>Selected control</source>
        <translation>选中的控件</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>NAME:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>PHANTOM</source>
        <translation>幻象电源</translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <source>48 V of %1</source>
        <translation>%1 的 48V</translation>
    </message>
    <message>
        <source>input %1</source>
        <translation>输入 %1</translation>
    </message>
    <message>
        <source>Show %1 at the right</source>
        <translation>在右侧显示 %1</translation>
    </message>
    <message>
        <source>SYSTEM</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>ABOUT VELDAR12 1.3(&amp;A)...</source>
        <translation>关于 VELDAR12 1.3(&amp;A)...</translation>
    </message>
    <message>
        <source>GROUP</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>MUTE</source>
        <comment>side panel</comment>
        <translation>静音分组</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>VIEW</translation>
    </message>
    <message>
        <source>CONTROL</source>
        <comment>side panel</comment>
        <translation>控制分组</translation>
    </message>
    <message>
        <source>CLEAR MUTE</source>
        <translation>清除静音</translation>
    </message>
    <message>
        <source>CLEAR SOLO</source>
        <translation>清除监听</translation>
    </message>
    <message>
        <source>RETURN</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>View group %1</source>
        <translation>视图分组 %1</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>SOLO</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>48V</source>
        <translation>48V</translation>
    </message>
    <message>
        <source>DYN</source>
        <translation>动态</translation>
    </message>
    <message>
        <source>EFFECT</source>
        <comment>strip</comment>
        <translation>效果</translation>
    </message>
    <message>
        <source>MATRIX</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <translation>信号源</translation>
    </message>
    <message>
        <source>ANALOG</source>
        <translation>模拟</translation>
    </message>
    <message>
        <source>Name of %1</source>
        <translation>%1 的名称</translation>
    </message>
    <message>
        <source>Fader of %1</source>
        <translation>%1 的推子</translation>
    </message>
    <message>
        <source>Pan of %1</source>
        <translation>%1 的声像</translation>
    </message>
    <message>
        <source>Mute of %1</source>
        <translation>%1 的静音</translation>
    </message>
    <message>
        <source>Solo of %1</source>
        <translation>%1 的监听</translation>
    </message>
    <message>
        <source>Meter of %1</source>
        <translation>%1 的电平表</translation>
    </message>
    <message>
        <source>Level of %1</source>
        <translation>%1 的电平</translation>
    </message>
    <message>
        <source>Pan value of %1</source>
        <translation>%1 的声像值</translation>
    </message>
    <message>
        <source>Source of %1</source>
        <translation>%1 的信号源</translation>
    </message>
    <message>
        <source>Gain of %1</source>
        <translation>%1 的增益</translation>
    </message>
    <message>
        <source>Gain value of %1</source>
        <translation>%1 的增益值</translation>
    </message>
    <message>
        <source>Equaliser of %1</source>
        <translation>%1 的均衡</translation>
    </message>
    <message>
        <source>Dynamics of %1</source>
        <translation>%1 的动态</translation>
    </message>
    <message>
        <source>Effects of %1</source>
        <translation>%1 的效果</translation>
    </message>
    <message>
        <source>Sends of %1</source>
        <translation>%1 的发送</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>增益均衡</translation>
    </message>
    <message>
        <source>PRE FADER</source>
        <translation>推子前</translation>
    </message>
    <message>
        <source>POST FADER</source>
        <translation>推子后</translation>
    </message>
    <message>
        <source>PRE DSP</source>
        <translation>DSP前</translation>
    </message>
    <message>
        <source>output %1</source>
        <translation>输出 %1</translation>
    </message>
    <message>
        <source>Right meter of %1</source>
        <translation>%1 的右电平表</translation>
    </message>
    <message>
        <source>Pick-up point of %1</source>
        <translation>%1 的拾取点</translation>
    </message>
    <message>
        <source>Limiter of %1</source>
        <translation>%1 的限幅器</translation>
    </message>
    <message>
        <source>Graphic EQ of %1</source>
        <translation>%1 的图示均衡</translation>
    </message>
    <message>
        <source>The mixer is not connected. Connect to it again?</source>
        <translation>调音台未连接。是否重新连接？</translation>
    </message>
    <message>
        <source>Recall scene %1 &apos;%2&apos;? Every setting on the mixer changes.</source>
        <translation>调用场景 %1“%2”？调音台的所有设置都会改变。</translation>
    </message>
    <message>
        <source>Do not ask again</source>
        <translation>不再询问</translation>
    </message>
    <message>
        <source>%1 (recalled last)</source>
        <translation>%1（最近调用）</translation>
    </message>
    <message>
        <source>Save the mixer as a new scene; you name it first</source>
        <translation>将调音台保存为新场景；先为其命名</translation>
    </message>
    <message>
        <source>ASK FIRST</source>
        <translation>先询问</translation>
    </message>
    <message>
        <source>Lit: a scene recall asks before it changes the mixer</source>
        <translation>点亮：调用场景前先询问</translation>
    </message>
    <message>
        <source>The mixer&apos;s address, e.g. 192.168.1.100; press Enter or OK to keep it</source>
        <translation>调音台地址，例如 192.168.1.100；按回车或确定保存</translation>
    </message>
    <message>
        <source>Milliseconds between the frames of a long send</source>
        <translation>长发送中各帧之间的毫秒数</translation>
    </message>
    <message>
        <source>Look for mixers on this computer&apos;s network</source>
        <translation>在本机网络中查找调音台</translation>
    </message>
    <message>
        <source>Mixers found: click one to make it the device</source>
        <translation>找到的调音台：单击一项设为设备</translation>
    </message>
    <message>
        <source>Connect to the mixer at the address, or disconnect</source>
        <translation>连接到该地址的调音台，或断开</translation>
    </message>
    <message>
        <source>Rename the scene</source>
        <translation>重命名场景</translation>
    </message>
    <message>
        <source>Send the scene to the mixer</source>
        <translation>将场景发送到调音台</translation>
    </message>
    <message>
        <source>Delete the scene and its file</source>
        <translation>删除场景及其文件</translation>
    </message>
    <message>
        <source>Load the firmware images from the program&apos;s folder into the mixer</source>
        <translation>将程序文件夹中的固件映像写入调音台</translation>
    </message>
    <message>
        <source>Download the newest firmware and load it into the mixer</source>
        <translation>下载最新固件并写入调音台</translation>
    </message>
    <message>
        <source>Put every setting of the mixer back to its default</source>
        <translation>将调音台的所有设置恢复为默认值</translation>
    </message>
    <message>
        <source>%1: a marker for your own use; it changes nothing on the mixer</source>
        <translation>%1：仅供自己标记，不改变调音台</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>键盘快捷键</translation>
    </message>
    <message>
        <source>On a fader or knob: the wheel moves one step, Shift-drag is fine, a double click goes home.</source>
        <translation>推子或旋钮上：滚轮移动一步，按住 Shift 拖动为微调，双击回到初始位置。</translation>
    </message>
    <message>
        <source>A drop-down list changes only after a click.</source>
        <translation>下拉列表需先单击才会改变。</translation>
    </message>
    <message>
        <source>Peak hold and clip on meters</source>
        <translation>电平表峰值保持与削波指示</translation>
    </message>
    <message>
        <source>Device setting, language, meters and About</source>
        <translation>设备设置、语言、电平表和关于</translation>
    </message>
    <message>
        <source>Set up the mute groups</source>
        <translation>设置静音分组</translation>
    </message>
    <message>
        <source>Set up the view groups</source>
        <translation>设置视图分组</translation>
    </message>
    <message>
        <source>Set up the control groups</source>
        <translation>设置控制分组</translation>
    </message>
    <message>
        <source>Unmute every strip (Ctrl+Shift+M)</source>
        <translation>取消所有通道静音（Ctrl+Shift+M）</translation>
    </message>
    <message>
        <source>Clear every solo (Ctrl+Shift+S)</source>
        <translation>清除所有监听（Ctrl+Shift+S）</translation>
    </message>
    <message>
        <source>The 48 V page: phantom power of every input</source>
        <translation>48V 页面：所有输入的幻象电源</translation>
    </message>
    <message>
        <source>Back to the strips (Ctrl+H)</source>
        <translation>返回通道条（Ctrl+H）</translation>
    </message>
    <message>
        <source>Show view group %1 (Alt+%1); press again to go back</source>
        <translation>显示视图分组 %1（Alt+%1）；再按一次返回</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Click to rename the strip</source>
        <translation>单击重命名通道</translation>
    </message>
    <message>
        <source>Drag, wheel or Ctrl+Up/Down for one step; double click for 0 dB</source>
        <translation>拖动、滚轮或 Ctrl+上/下 移动一步；双击为 0 dB</translation>
    </message>
    <message>
        <source>Drag up or right for R, down or left for L; Shift for fine steps; double click to centre</source>
        <translation>向上或向右拖动偏右，向下或向左偏左；按住 Shift 微调；双击居中</translation>
    </message>
    <message>
        <source>Click to mute or unmute (Alt+M on the selected strip)</source>
        <translation>单击静音或取消静音（选中通道按 Alt+M）</translation>
    </message>
    <message>
        <source>Click to solo or unsolo (Alt+S on the selected strip)</source>
        <translation>单击监听或取消监听（选中通道按 Alt+S）</translation>
    </message>
    <message>
        <source>Level meter: a mark every 10 dB, 0 dB at the top</source>
        <translation>电平表：每 10 dB 一个刻度，顶部为 0 dB</translation>
    </message>
    <message>
        <source>Click to switch 48 V phantom power</source>
        <translation>单击开关 48V 幻象电源</translation>
    </message>
    <message>
        <source>Click, then choose; the wheel changes it only after a click</source>
        <translation>单击后选择；单击之后滚轮才能改变</translation>
    </message>
    <message>
        <source>Drag up or down, 4 px per dB; Shift for fine steps; wheel 1 dB</source>
        <translation>上下拖动，每 dB 4 像素；按住 Shift 微调；滚轮 1 dB</translation>
    </message>
    <message>
        <source>Click to open the editor</source>
        <translation>单击打开编辑器</translation>
    </message>
    <message>
        <source>Where the bus takes its signal; click, then choose</source>
        <translation>总线取信号的位置；单击后选择</translation>
    </message>
    <message>
        <source>Link to the mixer: %1</source>
        <translation>与调音台的连接：%1</translation>
    </message>
    <message>
        <source>Link to the mixer: %1. Click for the device setting</source>
        <translation>与调音台的连接：%1。单击打开设备设置</translation>
    </message>
    <message>
        <source>The mixer&apos;s firmware version</source>
        <translation>调音台的固件版本</translation>
    </message>
    <message>
        <source>Show the strips of %1 (%2)</source>
        <translation>显示 %1 的通道条（%2）</translation>
    </message>
    <message>
        <source>Back to the strips of the page (Ctrl+H)</source>
        <translation>返回本页的通道条（Ctrl+H）</translation>
    </message>
    <message>
        <source>Mute group %1: mutes its strips while lit; set it up with GROUP MUTE</source>
        <translation>静音分组 %1：点亮时静音其成员；在“分组 静音”中设置</translation>
    </message>
    <message>
        <source>Control group %1: its strips move together while lit</source>
        <translation>控制分组 %1：点亮时其成员联动</translation>
    </message>
    <message>
        <source>Type a value for the selected control and press Enter, e.g. -6, -6dB, 1k, 250ms</source>
        <translation>为选中的控件输入数值并按回车，例如 -6、-6dB、1k、250ms</translation>
    </message>
    <message>
        <source>Type a frequency for the selected EQ point and press Enter, e.g. 1k or 250</source>
        <translation>为选中的均衡点输入频率并按回车，例如 1k 或 250</translation>
    </message>
    <message>
        <source>The strip of the selected control</source>
        <translation>选中控件所在的通道</translation>
    </message>
    <message>
        <source>The selected control; Ctrl+Up/Down nudges it</source>
        <translation>选中的控件；Ctrl+上/下 微调</translation>
    </message>
    <message>
        <source>Page CH1-8</source>
        <translation>通道1-8 页</translation>
    </message>
    <message>
        <source>Page CH9-12</source>
        <translation>通道9-12 页</translation>
    </message>
    <message>
        <source>Page AUX</source>
        <translation>辅助输出页</translation>
    </message>
    <message>
        <source>HOME: back to the strips</source>
        <translation>主页：返回通道条</translation>
    </message>
    <message>
        <source>View group 1 (again: back)</source>
        <translation>视图分组 1（再按：返回）</translation>
    </message>
    <message>
        <source>View group 2 (again: back)</source>
        <translation>视图分组 2（再按：返回）</translation>
    </message>
    <message>
        <source>View group 3 (again: back)</source>
        <translation>视图分组 3（再按：返回）</translation>
    </message>
    <message>
        <source>View group 4 (again: back)</source>
        <translation>视图分组 4（再按：返回）</translation>
    </message>
    <message>
        <source>Mute or unmute the selected strip</source>
        <translation>选中通道静音或取消静音</translation>
    </message>
    <message>
        <source>Solo or unsolo the selected strip</source>
        <translation>选中通道监听或取消监听</translation>
    </message>
    <message>
        <source>Selected control one step up</source>
        <translation>选中控件上调一步</translation>
    </message>
    <message>
        <source>Selected control one step down</source>
        <translation>选中控件下调一步</translation>
    </message>
    <message>
        <source>Selected control a page up</source>
        <translation>选中控件上调一页</translation>
    </message>
    <message>
        <source>Selected control a page down</source>
        <translation>选中控件下调一页</translation>
    </message>
    <message>
        <source>CHANGE LOG</source>
        <translation>更改记录</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Strip</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>RECALL SAFES</source>
        <translation>调用保护</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>FADER/MUTE</source>
        <translation>推子/静音</translation>
    </message>
    <message>
        <source>EQ</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>DYNAMICS</source>
        <translation>动态</translation>
    </message>
    <message>
        <source>SENDS</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>EFFECTS</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>LIMITER</source>
        <translation>限幅器</translation>
    </message>
    <message>
        <source>outputs.%1</source>
        <translation>outputs.%1</translation>
    </message>
    <message>
        <source>inputs.%1</source>
        <translation>inputs.%1</translation>
    </message>
    <message>
        <source>SAFES</source>
        <translation>保护</translation>
    </message>
    <message>
        <source>Recall safes</source>
        <translation>调用保护</translation>
    </message>
    <message>
        <source>SAFE: %1</source>
        <translation>保护：%1</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>没有可重做的操作</translation>
    </message>
    <message>
        <source>UNDO</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>REDO</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Firmware image for %1</source>
        <translation>%1 的固件映像</translation>
    </message>
    <message>
        <source>Firmware images (*.bin);;All files (*)</source>
        <translation>固件映像 (*.bin);;所有文件 (*)</translation>
    </message>
    <message>
        <source>UPDATE ADDRESS (http:// or https://)</source>
        <translation>更新地址（http:// 或 https://）</translation>
    </message>
    <message>
        <source>Update address</source>
        <translation>更新地址</translation>
    </message>
    <message>
        <source>Confirm the update address</source>
        <translation>确认更新地址</translation>
    </message>
    <message>
        <source>Old preset database</source>
        <translation>旧预设数据库</translation>
    </message>
    <message>
        <source>Access database (*.mdb *.MDB *.accdb)</source>
        <translation>Access 数据库 (*.mdb *.MDB *.accdb)</translation>
    </message>
    <message>
        <source>IMPORT</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>NAME ENCODING</source>
        <translation>名称编码</translation>
    </message>
    <message>
        <source>IMPORT OLD PRESET DATABASE...</source>
        <translation>导入旧预设数据库...</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>INTERFACE</source>
        <translation>网络接口</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>NETMASK</source>
        <translation>子网掩码</translation>
    </message>
</context>
<context>
    <name>MaintenanceTexts</name>
    <message>
        <source>Get version error.</source>
        <comment>local update</comment>
        <translation>读取版本失败.</translation>
    </message>
    <message>
        <source>Get version error.</source>
        <comment>remote update</comment>
        <translation>获得版本失败.</translation>
    </message>
    <message>
        <source>If do you continue to update the device？</source>
        <translation>是否要继续升级？</translation>
    </message>
    <message>
        <source>Software is the newst.</source>
        <translation>软件已是最新版本.</translation>
    </message>
    <message>
        <source>The update address is not set.</source>
        <translation>未设置升级地址.</translation>
    </message>
    <message>
        <source>Local version：%1</source>
        <translation>本地升级版本：%1</translation>
    </message>
    <message>
        <source>Remote version：%1</source>
        <translation>最新升级版本：%1</translation>
    </message>
    <message>
        <source>The firmware image could not be read.</source>
        <translation>无法读取固件映像。</translation>
    </message>
    <message>
        <source>The mixer stopped answering at block %1 of %2.</source>
        <translation>调音台在第 %1 块（共 %2 块）处停止应答。</translation>
    </message>
    <message>
        <source>The mixer did not answer.</source>
        <translation>调音台没有应答。</translation>
    </message>
    <message>
        <source>The mixer refused block %1 of %2.</source>
        <translation>调音台拒绝了第 %1 块（共 %2 块）。</translation>
    </message>
    <message>
        <source>The mixer refused the start of the transfer.</source>
        <translation>调音台拒绝开始传输。</translation>
    </message>
    <message>
        <source>The mixer reported a failed write.</source>
        <translation>调音台报告写入失败。</translation>
    </message>
</context>
<context>
    <name>NameEncoding</name>
    <message>
        <source>The name cannot hold &quot;%1&quot;: names are stored in %2.</source>
        <translation>名称不能包含“%1”：名称以 %2 保存。</translation>
    </message>
</context>
<context>
    <name>PresetDatabase</name>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>There is no such strip.</source>
        <translation>没有这个通道。</translation>
    </message>
    <message>
        <source>The %1 preset %2 cannot be used: %3.</source>
        <translation>%1 预设 %2 无法使用：%3。</translation>
    </message>
    <message>
        <source>No preset ID is left after %1.</source>
        <translation>%1 之后没有可用的预设编号。</translation>
    </message>
</context>
<context>
    <name>Scenes</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>无法删除 %1：%2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a scene file.</source>
        <translation>%1 不是场景文件。</translation>
    </message>
    <message>
        <source>The scene file %1 is empty.</source>
        <translation>场景文件 %1 是空的。</translation>
    </message>
</context>
<context>
    <name>ShowFile</name>
    <message>
        <source>must be a list of %1 strips</source>
        <translation>必须是 %1 个通道的列表</translation>
    </message>
    <message>
        <source>must be an object</source>
        <translation>必须是对象</translation>
    </message>
    <message>
        <source>%1 does not match the raw value %2 (%3); change the raw value</source>
        <translation>%1 与原始值 %2（%3）不符；请修改原始值</translation>
    </message>
    <message>
        <source>must be %1 bytes in hex</source>
        <translation>必须是 %1 字节的十六进制</translation>
    </message>
    <message>
        <source>does not match stripNameHex</source>
        <translation>与 stripNameHex 不符</translation>
    </message>
    <message>
        <source>must be text</source>
        <translation>必须是文本</translation>
    </message>
    <message>
        <source>must be at most %1 bytes of UTF-8</source>
        <translation>UTF-8 最多 %1 字节</translation>
    </message>
    <message>
        <source>must be a whole number</source>
        <translation>必须是整数</translation>
    </message>
    <message>
        <source>unknown field</source>
        <translation>未知字段</translation>
    </message>
    <message>
        <source>must be a number</source>
        <translation>必须是数字</translation>
    </message>
    <message>
        <source>%1 is outside %2..%3</source>
        <translation>%1 超出 %2..%3</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺少</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>必须是 %1</translation>
    </message>
    <message>
        <source>not JSON: %1 at byte %2</source>
        <translation>不是 JSON：第 %2 字节处 %1</translation>
    </message>
    <message>
        <source>not a show file: the JSON is no object</source>
        <translation>不是演出文件：JSON 不是对象</translation>
    </message>
</context>
<context>
    <name>StateDifferences</name>
    <message>
        <source>frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>EQ on</source>
        <translation>均衡开关</translation>
    </message>
    <message>
        <source>high-pass frequency</source>
        <translation>高通频率</translation>
    </message>
    <message>
        <source>high-pass type</source>
        <translation>高通类型</translation>
    </message>
    <message>
        <source>high-pass slope</source>
        <translation>高通斜率</translation>
    </message>
    <message>
        <source>high-pass on</source>
        <translation>高通开关</translation>
    </message>
    <message>
        <source>low-pass frequency</source>
        <translation>低通频率</translation>
    </message>
    <message>
        <source>low-pass type</source>
        <translation>低通类型</translation>
    </message>
    <message>
        <source>low-pass slope</source>
        <translation>低通斜率</translation>
    </message>
    <message>
        <source>low-pass on</source>
        <translation>低通开关</translation>
    </message>
    <message>
        <source>mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>output mute</source>
        <translation>输出静音</translation>
    </message>
    <message>
        <source>pan</source>
        <translation>声像</translation>
    </message>
    <message>
        <source>level</source>
        <translation>电平</translation>
    </message>
    <message>
        <source>output level</source>
        <translation>输出电平</translation>
    </message>
    <message>
        <source>solo</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>48 V</source>
        <translation>48V</translation>
    </message>
    <message>
        <source>polarity</source>
        <translation>极性</translation>
    </message>
    <message>
        <source>source</source>
        <translation>信号源</translation>
    </message>
    <message>
        <source>preamp gain</source>
        <translation>前级增益</translation>
    </message>
    <message>
        <source>compressor on</source>
        <translation>压缩器开关</translation>
    </message>
    <message>
        <source>compressor threshold</source>
        <translation>压缩器阈值</translation>
    </message>
    <message>
        <source>compressor attack</source>
        <translation>压缩器启动时间</translation>
    </message>
    <message>
        <source>compressor release</source>
        <translation>压缩器释放时间</translation>
    </message>
    <message>
        <source>compressor gain</source>
        <translation>压缩器增益</translation>
    </message>
    <message>
        <source>compressor ratio</source>
        <translation>压缩比</translation>
    </message>
    <message>
        <source>gate on</source>
        <translation>噪声门开关</translation>
    </message>
    <message>
        <source>gate threshold</source>
        <translation>噪声门阈值</translation>
    </message>
    <message>
        <source>gate editor value</source>
        <translation>噪声门编辑值</translation>
    </message>
    <message>
        <source>gate attack</source>
        <translation>噪声门启动时间</translation>
    </message>
    <message>
        <source>gate release</source>
        <translation>噪声门释放时间</translation>
    </message>
    <message>
        <source>send MAIN</source>
        <translation>发送到主输出</translation>
    </message>
    <message>
        <source>send DELAY</source>
        <translation>发送到延时</translation>
    </message>
    <message>
        <source>send Reverb</source>
        <translation>发送到混响</translation>
    </message>
    <message>
        <source>strip index</source>
        <translation>通道序号</translation>
    </message>
    <message>
        <source>graphic EQ on</source>
        <translation>图示均衡开关</translation>
    </message>
    <message>
        <source>pick-up point</source>
        <translation>取信号点</translation>
    </message>
    <message>
        <source>limiter on</source>
        <translation>限幅器开关</translation>
    </message>
    <message>
        <source>limiter threshold</source>
        <translation>限幅器阈值</translation>
    </message>
    <message>
        <source>limiter attack</source>
        <translation>限幅器启动时间</translation>
    </message>
    <message>
        <source>limiter release</source>
        <translation>限幅器释放时间</translation>
    </message>
    <message>
        <source>limiter gain</source>
        <translation>限幅器增益</translation>
    </message>
    <message>
        <source>limiter ratio</source>
        <translation>限幅比</translation>
    </message>
</context>
<context>
    <name>veldar::ChangeLog</name>
    <message>
        <source>desk</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>typed</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>group</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>scene</source>
        <translation>场景</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>redo</source>
        <translation>重做</translation>
    </message>
</context>
<context>
    <name>veldar::Console</name>
    <message>
        <source>The group set-up could not be saved in %1.</source>
        <translation>无法把分组设置保存到 %1。</translation>
    </message>
    <message>
        <source>There is no field %1.</source>
        <translation>没有字段 %1。</translation>
    </message>
    <message>
        <source>%1 takes %2 to %3.</source>
        <translation>%1 的取值范围是 %2 到 %3。</translation>
    </message>
    <message>
        <source>Not a value for %1: %2</source>
        <translation>%2 不是 %1 的有效值</translation>
    </message>
    <message>
        <source>History cleared: the state was read from the device.</source>
        <translation>历史已清除：已从设备读取状态。</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>撤销 %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>重做 %1</translation>
    </message>
</context>
<context>
    <name>veldar::LibraryActions</name>
    <message>
        <source>The scene file %1 holds %2 of %3 bytes; the settings past its end were kept.</source>
        <translation>场景文件 %1 只有 %3 字节中的 %2 字节；其后的设置保持不变。</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>另外 %1 项</translation>
    </message>
    <message>
        <source>%1 values of the scene were outside their ranges and were put into them: %2</source>
        <translation>场景中有 %1 个值超出范围，已调整到范围内：%2</translation>
    </message>
    <message>
        <source>%1 values of the preset were outside their ranges and were put into them: %2</source>
        <translation>预设中有 %1 个值超出范围，已调整到范围内：%2</translation>
    </message>
</context>
<context>
    <name>veldar::MaintenanceActions</name>
    <message>
        <source>The update address must be an http:// or https:// address: %1</source>
        <translation>更新地址必须是 http:// 或 https:// 地址：%1</translation>
    </message>
    <message>
        <source>No firmware image at %1.</source>
        <translation>%1 处没有固件映像。</translation>
    </message>
</context>
<context>
    <name>veldar::RemoteServer</name>
    <message>
        <source>The access token must be 1 to 128 letters, digits, &apos;-&apos;, &apos;_&apos;, &apos;.&apos; or &apos;~&apos;.</source>
        <translation>访问令牌必须为 1 到 128 个字母、数字、&apos;-&apos;、&apos;_&apos;、&apos;.&apos; 或 &apos;~&apos;。</translation>
    </message>
</context>
<context>
    <name>veldar::ui::BarChart</name>
    <message>
        <source>Peak</source>
        <translation>峰值</translation>
    </message>
</context>
<context>
    <name>veldar::ui::DifferenceNotice</name>
    <message>
        <source>Mixer settings differ</source>
        <translation>调音台设置不同</translation>
    </message>
    <message>
        <source>The mixer came back with other settings. The console now shows the mixer&apos;s.</source>
        <translation>调音台恢复连接时设置已不同。控制台现在显示调音台的设置。</translation>
    </message>
    <message>
        <source>Settings changed while not connected differ from the mixer&apos;s. The console now shows the mixer&apos;s.</source>
        <translation>未连接时更改的设置与调音台不同。控制台现在显示调音台的设置。</translation>
    </message>
    <message>
        <source>Settings changed while not connected differ from the mixer&apos;s. The console&apos;s were sent.</source>
        <translation>未连接时更改的设置与调音台不同。已发送控制台的设置。</translation>
    </message>
    <message>
        <source>Settings changed while not connected differ from the mixer&apos;s. Take the mixer&apos;s settings or send the console&apos;s?</source>
        <translation>未连接时更改的设置与调音台不同。采用调音台的设置，还是发送控制台的设置？</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>隐藏详情</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Send this console&apos;s settings instead</source>
        <translation>改为发送本控制台的设置</translation>
    </message>
    <message>
        <source>Take the mixer&apos;s settings</source>
        <translation>采用调音台的设置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>veldar::ui::DynamicsEditor</name>
    <message>
        <source>DYNAMICS</source>
        <translation>动态</translation>
    </message>
    <message>
        <source>NOISE GATE</source>
        <translation>噪声门</translation>
    </message>
    <message>
        <source>COMP</source>
        <translation>压缩器</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>GR</source>
        <translation>增益衰减</translation>
    </message>
    <message>
        <source>Drag point 1 to set the threshold, point 2 to set the depth below it</source>
        <translation>拖动点1设置阀值，拖动点2设置阀值以下的深度</translation>
    </message>
    <message>
        <source>Drag the point to set the threshold</source>
        <translation>拖动该点设置阀值</translation>
    </message>
    <message>
        <source>Noise gate</source>
        <translation>噪声门</translation>
    </message>
    <message>
        <source>Compressor</source>
        <translation>压缩器</translation>
    </message>
</context>
<context>
    <name>veldar::ui::EffectsEditor</name>
    <message>
        <source>Reverberation</source>
        <translation>混响</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Pre delay1</source>
        <translation>预延时1</translation>
    </message>
    <message>
        <source>Pre delay2</source>
        <translation>预延时2</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>LPF</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>Delay1</source>
        <translation>延时1</translation>
    </message>
    <message>
        <source>Delay2</source>
        <translation>延时2</translation>
    </message>
    <message>
        <source>Delay3</source>
        <translation>延时3</translation>
    </message>
    <message>
        <source>Delay4</source>
        <translation>延时4</translation>
    </message>
    <message>
        <source>Rev time</source>
        <translation>混响时间</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Input level meter</source>
        <translation>输入电平表</translation>
    </message>
    <message>
        <source>Output level meter</source>
        <translation>输出电平表</translation>
    </message>
    <message>
        <source>Reset the reverb to its defaults</source>
        <translation>将混响复位为默认值</translation>
    </message>
    <message>
        <source>Reset the delay to its defaults</source>
        <translation>将延时复位为默认值</translation>
    </message>
</context>
<context>
    <name>veldar::ui::GeqEditor</name>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>DRAW</source>
        <translation>绘制</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Sweep across the graph to set every band it passes</source>
        <translation>在图上拖过，设置经过的每个频段</translation>
    </message>
    <message>
        <source>GRAPHIC EQ</source>
        <translation>增益均衡</translation>
    </message>
    <message>
        <source>Graphic EQ</source>
        <translation>增益均衡</translation>
    </message>
    <message>
        <source>Set every band to 0 dB</source>
        <translation>将所有频段设为 0 dB</translation>
    </message>
    <message>
        <source>Drag a band&apos;s point to set its gain; double-click it for 0 dB</source>
        <translation>拖动频段点设置增益；双击恢复 0 dB</translation>
    </message>
    <message>
        <source>%1 Hz: %2 dB</source>
        <translation>%1 Hz：%2 dB</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
</context>
<context>
    <name>veldar::ui::LimiterEditor</name>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>LIMITER</source>
        <translation>限幅器</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>THR</source>
        <translation>阀值</translation>
    </message>
    <message>
        <source>GR</source>
        <translation>衰减</translation>
    </message>
    <message>
        <source>RATIO</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>IN: output level before the limiter; THR: threshold; OUT: level after it; GR: gain reduction; RATIO: limiter ratio</source>
        <translation>输入：限幅前电平；阀值：阀值；输出：限幅后电平；衰减：增益衰减；比例：限幅比例</translation>
    </message>
    <message>
        <source>Drag the point to set the threshold</source>
        <translation>拖动该点设置阀值</translation>
    </message>
    <message>
        <source>Limiter</source>
        <translation>限幅器</translation>
    </message>
    <message>
        <source>Reset the limiter to its defaults</source>
        <translation>将限幅器复位为默认值</translation>
    </message>
</context>
<context>
    <name>veldar::ui::PeqEditor</name>
    <message>
        <source>PEQ</source>
        <translation>参量均衡</translation>
    </message>
    <message>
        <source>BAND %1</source>
        <translation>频段 %1</translation>
    </message>
    <message>
        <source>GAIN</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>FREQUENCY</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>HPF</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>LPF</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>LOW SHELF</source>
        <translation>低架</translation>
    </message>
    <message>
        <source>HIGH SHELF</source>
        <translation>高架</translation>
    </message>
    <message>
        <source>BYPASS</source>
        <translation>直通</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>POLAR</source>
        <translation>极性</translation>
    </message>
    <message>
        <source>Drag a numbered point to set its band&apos;s frequency and gain; H and L move the filters</source>
        <translation>拖动编号点设置该频段的频率和增益；H 和 L 移动滤波器</translation>
    </message>
    <message>
        <source>Polarity invert</source>
        <translation>极性反转</translation>
    </message>
    <message>
        <source>Bypass bands 1-4 and the filters</source>
        <translation>直通频段1-4和滤波器</translation>
    </message>
    <message>
        <source>Reset bands 1-4 and the filters to flat</source>
        <translation>将频段1-4和滤波器复位为平直</translation>
    </message>
    <message>
        <source>Band 1 as a low shelf</source>
        <translation>频段1用作低架</translation>
    </message>
    <message>
        <source>Band 4 as a high shelf</source>
        <translation>频段4用作高架</translation>
    </message>
    <message>
        <source>High-pass filter</source>
        <translation>高通滤波器</translation>
    </message>
    <message>
        <source>Low-pass filter</source>
        <translation>低通滤波器</translation>
    </message>
    <message>
        <source>High-pass slope: %1</source>
        <translation>高通斜率：%1</translation>
    </message>
    <message>
        <source>Low-pass slope: %1</source>
        <translation>低通斜率：%1</translation>
    </message>
    <message>
        <source>Band %1 %2: %3</source>
        <translation>频段%1 %2：%3</translation>
    </message>
</context>
<context>
    <name>veldar::ui::PresetListPanel</name>
    <message>
        <source>NAME</source>
        <translation>命名</translation>
    </message>
    <message>
        <source>RECALL</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>%1 presets</source>
        <translation>%1 预设</translation>
    </message>
    <message>
        <source>Save this strip&apos;s settings as a new preset</source>
        <translation>将本通道的设置保存为新预设</translation>
    </message>
    <message>
        <source>%1: click to recall, rename or delete</source>
        <translation>%1：单击可调用、重命名或删除</translation>
    </message>
</context>
<context>
    <name>veldar::ui::RemoteControl</name>
    <message>
        <source>Not an address and port: %1</source>
        <translation>不是地址和端口：%1</translation>
    </message>
    <message>
        <source>The remote cannot listen on %1: %2</source>
        <translation>遥控无法在 %1 上监听：%2</translation>
    </message>
</context>
<context>
    <name>veldar::ui::RemoteDialog</name>
    <message>
        <source>STAGE REMOTE...</source>
        <translation>舞台遥控...</translation>
    </message>
    <message>
        <source>STAGE REMOTE</source>
        <translation>舞台遥控</translation>
    </message>
    <message>
        <source>Address and port</source>
        <translation>地址和端口</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>START</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>The remote is off.</source>
        <translation>遥控已关闭。</translation>
    </message>
    <message numerus="yes">
        <source>Serving; %n phone(s) or tablet(s) connected.</source>
        <translation>
            <numerusform>服务中；已连接 %n 台手机或平板。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>veldar::ui::SendsEditor</name>
    <message>
        <source>MUTE</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>SENDS</source>
        <translation>发送</translation>
    </message>
</context>
<context>
    <name>veldar::ui::ShowFileButtons</name>
    <message>
        <source>Export show</source>
        <translation>导出演出</translation>
    </message>
    <message>
        <source>Import show</source>
        <translation>导入演出</translation>
    </message>
    <message>
        <source>Show files (*.json)</source>
        <translation>演出文件 (*.json)</translation>
    </message>
    <message>
        <source>The show file %1 could not be written.</source>
        <translation>无法写入演出文件 %1。</translation>
    </message>
    <message>
        <source>The show file %1 could not be read.</source>
        <translation>无法读取演出文件 %1。</translation>
    </message>
    <message>
        <source>%1 is no show file: %2</source>
        <translation>%1 不是演出文件：%2</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>……还有 %n 项</numerusform>
        </translation>
    </message>
    <message>
        <source>The show file %1 was not loaded; nothing was changed.

%2</source>
        <translation>演出文件 %1 未载入；没有任何更改。

%2</translation>
    </message>
    <message>
        <source>The show file %1 holds the settings the console has now.</source>
        <translation>演出文件 %1 与控制台当前设置相同。</translation>
    </message>
    <message numerus="yes">
        <source>Load %n setting(s) from %1 and send them to the mixer?</source>
        <translation>
            <numerusform>从 %1 载入 %n 项设置并发送到调音台？</numerusform>
        </translation>
    </message>
    <message>
        <source>EXPORT SHOW</source>
        <translation>导出演出</translation>
    </message>
    <message>
        <source>Export the whole mixer to a show file</source>
        <translation>将整个调音台导出为演出文件</translation>
    </message>
    <message>
        <source>IMPORT SHOW</source>
        <translation>导入演出</translation>
    </message>
    <message>
        <source>Import a show file and send it to the mixer</source>
        <translation>导入演出文件并发送到调音台</translation>
    </message>
</context>
<context>
    <name>veldar::ui::TopBar</name>
    <message>
        <source>A solo is on: click to clear every solo</source>
        <translation>有通道在监听：单击清除所有监听</translation>
    </message>
    <message>
        <source>No solo is on</source>
        <translation>没有通道在监听</translation>
    </message>
</context>
<context>
    <name>veldar::ui::TransferGraphView</name>
    <message>
        <source>INPUT</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出</translation>
    </message>
</context>
<context>
    <name>veldar::ui::ValueLabel</name>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
</context>
</TS>
