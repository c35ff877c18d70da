<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>QZ_Localizable</name>
    <message>
        <source>温馨提示</source>
        <translation>Notice</translation>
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
        <source>手机存储空间不足</source>
        <translation>The phone&apos;s storage is full</translation>
    </message>
    <message>
        <source>该手表不在线</source>
        <translation>The watch is offline</translation>
    </message>
    <message>
        <source>您的账号在其他地方登录</source>
        <translation>Your account has signed in on another device</translation>
    </message>
    <message>
        <source>网络请求失败</source>
        <translation>Network request failed</translation>
    </message>
    <message>
        <source>网络请求成功</source>
        <translation>Request succeeded</translation>
    </message>
    <message>
        <source>网络请求失败,请重试</source>
        <translation>Network request failed, please try again</translation>
    </message>
    <message>
        <source>周日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>周一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>周六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>每天</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>不在区域内</source>
        <translation> is outside the safe zone</translation>
    </message>
    <message>
        <source>到达了</source>
        <translation> has arrived at </translation>
    </message>
    <message>
        <source>的手表脱落了</source>
        <translation>: the watch has been taken off</translation>
    </message>
    <message>
        <source>爸爸</source>
        <translation>Dad</translation>
    </message>
    <message>
        <source>妈妈</source>
        <translation>Mom</translation>
    </message>
    <message>
        <source>爷爷</source>
        <translation>Grandpa</translation>
    </message>
    <message>
        <source>奶奶</source>
        <translation>Grandma</translation>
    </message>
    <message>
        <source>叔叔</source>
        <translation>Uncle</translation>
    </message>
    <message>
        <source>阿姨</source>
        <translation>Aunt</translation>
    </message>
    <message>
        <source>外公</source>
        <translation>Maternal grandpa</translation>
    </message>
    <message>
        <source>外婆</source>
        <translation>Maternal grandma</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>哥哥</source>
        <translation>Brother</translation>
    </message>
    <message>
        <source>姐姐</source>
        <translation>Sister</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>资讯</source>
        <translation>News</translation>
    </message>
    <message>
        <source>发现</source>
        <translation>Discover</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加</source>
        <comment>ends a choice</comment>
        <translation>Done</translation>
    </message>
    <message>
        <source>请在本机的隐私设置中允许"露维塔"访问相册</source>
        <translation>Please allow &quot;Luvetra&quot; to access your photos in this computer&apos;s privacy settings</translation>
    </message>
    <message>
        <source>请在本机的隐私设置中允许"露维塔"访问相机</source>
        <translation>Please allow &quot;Luvetra&quot; to use the camera in this computer&apos;s privacy settings</translation>
    </message>
    <message>
        <source>有流量查询信息,请到&apos;更多-话费查询&apos;中查看</source>
        <translation>A data-volume result has arrived; see &apos;More - Phone fee query&apos;</translation>
    </message>
    <message>
        <source>有余额查询信息,请到&apos;更多-话费查询&apos;中查看</source>
        <translation>A balance result has arrived; see &apos;More - Phone fee query&apos;</translation>
    </message>
    <message>
        <source>的手表电量低于10</source>
        <translation>: the watch battery is below 10</translation>
    </message>
    <message>
        <source>的手表电量低于20</source>
        <translation>: the watch battery is below 20</translation>
    </message>
    <message>
        <source>的手表发生了碰撞</source>
        <translation>: the watch has had a collision</translation>
    </message>
    <message>
        <source>露维塔</source>
        <translation>Luvetra</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>运动量</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>日历</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>路程</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>步数</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>卡路里</source>
        <translation>Calories</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>步</source>
        <translation> steps</translation>
    </message>
    <message>
        <source>米</source>
        <translation> m</translation>
    </message>
    <message>
        <source>大卡</source>
        <translation> kcal</translation>
    </message>
    <message>
        <source>请给孩子设定一个目标值如:1000步</source>
        <translation>Set a daily goal for your child, e.g. 1000 steps</translation>
    </message>
    <message>
        <source>经鉴定</source>
        <translation>The verdict is in</translation>
    </message>
    <message>
        <source>快快准备给予奖励吧!</source>
        <translation>Time to prepare a reward!</translation>
    </message>
    <message>
        <source>只有管理员可以设置哦!</source>
        <translation>Only the administrator can change this!</translation>
    </message>
    <message>
        <source>最少输入1步</source>
        <translation>Enter at least 1 step</translation>
    </message>
    <message>
        <source>请设置一个不同的目标</source>
        <translation>Please set a different goal</translation>
    </message>
    <message>
        <source>选择手表响铃方式</source>
        <translation>Choose how the watch rings</translation>
    </message>
    <message>
        <source>选择手表连接方式</source>
        <translation>Choose how the watch connects</translation>
    </message>
    <message>
        <source>此方式通过数据通道和手表交互,可以大大节省费用和交互时间!</source>
        <translation>The watch talks over the data channel only: cheaper and faster.</translation>
    </message>
    <message>
        <source>此方式以数据通道为主,短信通道作为辅助,可以提高交互成功率,有时可能交互时间较长,并且可能会产生短信费用!</source>
        <translation>Data channel first, text messages as a fallback: more reliable, sometimes slower, and text messages may cost.</translation>
    </message>
    <message>
        <source>玩游戏</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>打枪</source>
        <translation>Shooting</translation>
    </message>
    <message>
        <source>敲鼓</source>
        <translation>Drumming</translation>
    </message>
    <message>
        <source>魔法棒</source>
        <translation>Magic wand</translation>
    </message>
    <message>
        <source>左手</source>
        <translation>Left hand</translation>
    </message>
    <message>
        <source>右手</source>
        <translation>Right hand</translation>
    </message>
    <message>
        <source>开始游戏</source>
        <translation>Start game</translation>
    </message>
    <message>
        <source>结束游戏</source>
        <translation>Stop game</translation>
    </message>
    <message>
        <source>静音/静默时段内无法开启游戏</source>
        <translation>Games cannot start during a silent period</translation>
    </message>
    <message>
        <source>碰撞等级检测</source>
        <translation>Collision level detection</translation>
    </message>
    <message>
        <source>您设置手表碰撞检测等级为</source>
        <translation>Collision detection level: </translation>
    </message>
    <message>
        <source>脱落报警开关</source>
        <translation>Strap-off alert</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>数据清除不可恢复，您确定需要恢复出厂设置？</source>
        <translation>Cleared data cannot be recovered. Restore factory settings?</translation>
    </message>
    <message>
        <source>确认退出吗?</source>
        <translation>Log out now?</translation>
    </message>
    <message>
        <source>您还没有添加任何手表,点击确定进行添加</source>
        <translation>You have not added a watch yet. Tap OK to add one</translation>
    </message>
    <message>
        <source>未设置自己的电话号码,无法启动监听,是否完善资料?</source>
        <translation>Your own phone number is not set, so listening cannot start. Complete the profile?</translation>
    </message>
    <message>
        <source>未设置手表的电话号码,无法启动监听,是否完善资料?</source>
        <translation>The watch's phone number is not set, so listening cannot start. Complete the profile?</translation>
    </message>
    <message>
        <source>未设置手表的电话号码,无法拨打电话,是否完善资料?</source>
        <translation>The watch's phone number is not set, so it cannot be called. Complete the profile?</translation>
    </message>
    <message>
        <source>未设置手表的电话号码,无法拨打电话!</source>
        <translation>The watch's phone number is not set, so it cannot be called!</translation>
    </message>
    <message>
        <source>用户名为2-20个字符,字母区分大小写,请重新输入</source>
        <translation>The user name has 2-20 characters and is case-sensitive; please enter it again</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>请输入2-20个字符</source>
        <translation>Enter 2-20 characters</translation>
    </message>
    <message>
        <source>请输入6-16个字符</source>
        <translation>Enter 6-16 characters</translation>
    </message>
    <message>
        <source>忘记密码?</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>第三方登录</source>
        <translation>Log in with</translation>
    </message>
    <message>
        <source>微信</source>
        <translation>WeChat</translation>
    </message>
    <message>
        <source>微博</source>
        <translation>Weibo</translation>
    </message>
    <message>
        <source>请输入用户名</source>
        <translation>Please enter the user name</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>密码为6-16个字符,字母区分大小写,请重新输入</source>
        <translation>The password has 6-16 characters and is case-sensitive; please enter it again</translation>
    </message>
    <message>
        <source>未登录</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>已关机,请检查手表电量</source>
        <translation>has shut down, please check the watch's battery</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>登录名和密码不能包含字符“&amp;”</source>
        <translation>The login name and password cannot contain “&amp;”</translation>
    </message>
    <message>
        <source>关闭连续定位会影响家校提醒,电子栅栏和常用位置功能,确定关闭吗?</source>
        <translation>Turning off continuous location affects home-school reminders, geofences and saved places. Turn it off?</translation>
    </message>
    <message>
        <source>表情包安装失败</source>
        <translation>Emoticon pack not installed</translation>
    </message>
    <message>
        <source>请同意用户协议</source>
        <translation>Please accept the user agreement</translation>
    </message>
    <message>
        <source>请输入11位手机号</source>
        <translation>Enter an 11-digit mobile number</translation>
    </message>
    <message>
        <source>请输入确认密码</source>
        <translation>Enter the password again</translation>
    </message>
    <message>
        <source>两次密码输入不一致,请重新输入</source>
        <translation>The two passwords differ, please enter them again</translation>
    </message>
    <message>
        <source>请输入电子邮箱</source>
        <translation>Enter an e-mail address</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>请输入合法的邮箱</source>
        <translation>Enter a valid e-mail address</translation>
    </message>
    <message>
        <source>验证码错误！</source>
        <translation>Wrong code!</translation>
    </message>
    <message>
        <source>请再次输入密码</source>
        <translation>Enter the password again</translation>
    </message>
    <message>
        <source>点击获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>用于找回密码</source>
        <translation>For password recovery</translation>
    </message>
    <message>
        <source>我已阅读并同意</source>
        <translation>I have read and accept the </translation>
    </message>
    <message>
        <source>用户协议</source>
        <translation>User agreement</translation>
    </message>
    <message>
        <source>请输入11位的手机号</source>
        <translation>Enter an 11-digit mobile number</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>验证码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>忘记密码</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>点击下一步获取邮箱验证码</source>
        <translation>Tap Next to get a code by e-mail</translation>
    </message>
    <message>
        <source>点击下一步获取手机验证码或获取邮箱验证码</source>
        <translation>Tap Next to get a code by SMS or e-mail</translation>
    </message>
    <message>
        <source>请输入6-16位新密码</source>
        <translation>Enter 6-16 characters</translation>
    </message>
    <message>
        <source>请输入6-16位确认密码</source>
        <translation>Repeat new password</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>请输入新密码</source>
        <translation>Enter a new password</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>确认新密码</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>定位</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>打电话</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>监听</source>
        <translation>Listen in</translation>
    </message>
    <message>
        <source>亲子随行</source>
        <translation>Stay close</translation>
    </message>
    <message>
        <source>历史位置</source>
        <translation>History</translation>
    </message>
    <message>
        <source>游戏</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>语音</source>
        <translation>Voice chat</translation>
    </message>
    <message>
        <source>碰撞检测</source>
        <translation>Collision alert</translation>
    </message>
    <message>
        <source>脱落报警</source>
        <translation>Strap-off alert</translation>
    </message>
    <message>
        <source>常用位置</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>家校提醒</source>
        <translation>Home &amp; school</translation>
    </message>
    <message>
        <source>电子栅栏</source>
        <translation>Geofences</translation>
    </message>
    <message>
        <source>计步</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>More</translation>
    </message>
    <message>
        <source>连续定位</source>
        <translation>Continuous location</translation>
    </message>
    <message>
        <source>亲情号码</source>
        <translation>Family numbers</translation>
    </message>
    <message>
        <source>定位方式</source>
        <translation>Location mode</translation>
    </message>
    <message>
        <source>您收到来自%@的一条语音。</source>
        <translation>You received a voice message from %@.</translation>
    </message>
    <message>
        <source>您收到来自%@的一张快照。</source>
        <translation>You received a snapshot from %@.</translation>
    </message>
    <message>
        <source>您收到来自%@的一个表情。</source>
        <translation>You received an emoticon from %@.</translation>
    </message>
    <message>
        <source>您收到来自%@的一条位置信息。</source>
        <translation>You received a location from %@.</translation>
    </message>
    <message>
        <source>您收到来自%@的一条文字信息。</source>
        <translation>You received a text message from %@.</translation>
    </message>
    <message>
        <source>立即体验</source>
        <translation>Get started</translation>
    </message>
    <message>
        <source>活动详情</source>
        <translation>Event details</translation>
    </message>
    <message>
        <source>允许所有号码呼入</source>
        <translation>Allow calls from all numbers</translation>
    </message>
    <message>
        <source>联系人</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>联系人</source>
        <comment>name field</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>家庭成员</source>
        <translation>Family members</translation>
    </message>
    <message>
        <source>小伙伴</source>
        <translation>Friends</translation>
    </message>
    <message>
        <source>话费查询</source>
        <translation>Balance query</translation>
    </message>
    <message>
        <source>短信上报位置</source>
        <translation>Report location by SMS</translation>
    </message>
    <message>
        <source>一键回家</source>
        <translation>Go home</translation>
    </message>
    <message>
        <source>睡眠时段</source>
        <translation>Sleep period</translation>
    </message>
    <message>
        <source>静音时段</source>
        <translation>Silent periods</translation>
    </message>
    <message>
        <source>静默时段</source>
        <translation>Quiet periods</translation>
    </message>
    <message>
        <source>闹钟</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>重复时间</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>请至少设置一个静音时段</source>
        <translation>Please set at least one silent period</translation>
    </message>
    <message>
        <source>请至少设置一个静默时段</source>
        <translation>Please set at least one quiet period</translation>
    </message>
    <message>
        <source>起始结束时间不能相同</source>
        <translation>Start and end cannot be the same</translation>
    </message>
    <message>
        <source>请勿设置相同的时间段</source>
        <translation>Please do not set the same period twice</translation>
    </message>
    <message>
        <source>请选择重复周期</source>
        <translation>Please choose the repeat days</translation>
    </message>
    <message>
        <source>开启的静默时段内不能触摸或者按键解锁手表,可以长按拨打SOS</source>
        <translation>During an enabled quiet period the watch cannot be unlocked by touch or key; a long press still dials SOS</translation>
    </message>
    <message>
        <source>睡眠时段设定</source>
        <translation>Sleep period</translation>
    </message>
    <message>
        <source>开启后手表会在此时段内休眠</source>
        <translation>When on, the watch sleeps during this period</translation>
    </message>
    <message>
        <source>时间无效,请重新设置</source>
        <translation>Invalid time, please set it again</translation>
    </message>
    <message>
        <source>自动开机时间</source>
        <translation>Power-on time</translation>
    </message>
    <message>
        <source>自动关机时间</source>
        <translation>Power-off time</translation>
    </message>
    <message>
        <source>久坐提醒</source>
        <translation>Sit reminder</translation>
    </message>
    <message>
        <source>提醒时段</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>提醒间隔(分钟)</source>
        <translation>Reminder interval (minutes)</translation>
    </message>
    <message>
        <source>请设置有效的时间段</source>
        <translation>Please set a valid period</translation>
    </message>
    <message>
        <source>健康</source>
        <translation>Health</translation>
    </message>
    <message>
        <source>睡眠监测</source>
        <translation>Sleep record</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>手表在设定的时段内按间隔提醒宝贝起来活动一下</source>
        <translation>Within the set window the watch reminds your child at each interval to get up and move</translation>
    </message>
    <message>
        <source>手表在睡眠时段内记录宝贝的深睡和浅睡时长</source>
        <translation>During the sleep period the watch records deep and light sleep</translation>
    </message>
    <message>
        <source>手表可以按需测量宝贝的心率</source>
        <translation>The watch measures your child's heart rate on request</translation>
    </message>
    <message>
        <source>手表连接方式</source>
        <translation>Connection mode</translation>
    </message>
    <message>
        <source>手表响铃方式</source>
        <translation>Ring mode</translation>
    </message>
    <message>
        <source>手表翻腕接听来电</source>
        <translation>Answer calls with a wrist flip</translation>
    </message>
    <message>
        <source>手表时间校准</source>
        <translation>Time calibration</translation>
    </message>
    <message>
        <source>手表恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>尼博斯神灯</source>
        <translation>Wish lamp</translation>
    </message>
    <message>
        <source>自动开关机</source>
        <translation>Auto power on/off</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>保障计划</source>
        <translation>Protection plan</translation>
    </message>
    <message>
        <source>手表固件升级</source>
        <translation>Watch firmware update</translation>
    </message>
    <message>
        <source>手表管理</source>
        <translation>Watch profile</translation>
    </message>
    <message>
        <source>精确定位</source>
        <translation>Precise</translation>
    </message>
    <message>
        <source>正常定位</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>省电定位</source>
        <translation>Power saving</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation> min</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>长连接方式</source>
        <translation>Always connected</translation>
    </message>
    <message>
        <source>短信连接方式</source>
        <translation>By SMS</translation>
    </message>
    <message>
        <source>短信+长连接方式</source>
        <translation>SMS + always connected</translation>
    </message>
    <message>
        <source>振动</source>
        <translation>Vibrate</translation>
    </message>
    <message>
        <source>响铃</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>响铃和振动</source>
        <translation>Ring and vibrate</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Silent</translation>
    </message>
    <message>
        <source>轻量</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>严重</source>
        <translation>Heavy</translation>
    </message>
    <message>
        <source>重量</source>
        <translation>Severe</translation>
    </message>
    <message>
        <source>%1:%2~%3:%4</source>
        <translation>%1:%2–%3:%4</translation>
    </message>
    <message>
        <source>正在连接蓝牙</source>
        <translation>Connecting Bluetooth</translation>
    </message>
    <message>
        <source>打开后允许所有号码呼入!</source>
        <translation>Once on, calls from all numbers are accepted!</translation>
    </message>
    <message>
        <source>关闭后只允许设置的亲情号码呼入!</source>
        <translation>Once off, only the family numbers can call the watch!</translation>
    </message>
    <message>
        <source>开启后,手表或者手机拒接及未接来电时,手表当前位置将以短信的方式发送到手机上.</source>
        <translation>Once on, when a call between the watch and the phone is rejected or missed, the watch sends its current location to the phone by SMS.</translation>
    </message>
    <message>
        <source>同时只能有一个设备升级，请等待其他设备升级完成！</source>
        <translation>Only one watch can be updated at a time; please wait until the other update finishes!</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation>Checking for updates failed</translation>
    </message>
    <message>
        <source>已经是最新版</source>
        <translation>Already up to date</translation>
    </message>
    <message>
        <source>下载更新失败</source>
        <translation>Downloading the update failed</translation>
    </message>
    <message>
        <source>个人信息</source>
        <translation>Personal information</translation>
    </message>
    <message>
        <source>我的消息</source>
        <translation>My messages</translation>
    </message>
    <message>
        <source>清除缓存</source>
        <translation>Clear cache</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>选择地图类型</source>
        <translation>Map type</translation>
    </message>
    <message>
        <source>公告</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>在线客服</source>
        <translation>Online service</translation>
    </message>
    <message>
        <source>您好，客服人员稍后会回复您，请稍候。</source>
        <translation>Hello! An agent will answer you soon, please wait.</translation>
    </message>
    <message>
        <source>请输入您要咨询的问题</source>
        <translation>Type your question</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>清除缓存将删除您与手表的语音聊天等信息,确认删除吗?</source>
        <translation>Clearing the cache deletes your voice chats with the watches. Delete them?</translation>
    </message>
    <message>
        <source>确认删除吗?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>清除成功</source>
        <translation>Cleared</translation>
    </message>
    <message>
        <source>原密码</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>请输入6-16位原密码</source>
        <translation>6-16 characters</translation>
    </message>
    <message>
        <source>请输入原密码</source>
        <translation>Please enter the old password</translation>
    </message>
    <message>
        <source>原密码输入不正确</source>
        <translation>The old password is not correct</translation>
    </message>
    <message>
        <source>修改密码成功</source>
        <translation>Password changed</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>昵称</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>QQ</source>
        <translation>QQ</translation>
    </message>
    <message>
        <source>手机号码</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>请输入昵称</source>
        <translation>Please enter a nickname</translation>
    </message>
    <message>
        <source>是否保存修改?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>修改手机号</source>
        <translation>Change mobile number</translation>
    </message>
    <message>
        <source>原手机号</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>新手机号</source>
        <translation>New number</translation>
    </message>
    <message>
        <source>请输入正确的手机号码</source>
        <translation>Please enter a valid mobile number</translation>
    </message>
    <message>
        <source>请选择可用的地图类型</source>
        <translation>Choose the map to use</translation>
    </message>
    <message>
        <source>高德地图</source>
        <translation>AMap</translation>
    </message>
    <message>
        <source>谷歌地图</source>
        <translation>Google Maps</translation>
    </message>
    <message>
        <source>建议在中国境内时使用该地图类型</source>
        <translation>Recommended inside China</translation>
    </message>
    <message>
        <source>建议在中国境外时使用该地图类型</source>
        <translation>Recommended outside China</translation>
    </message>
    <message>
        <source>选择定位方式</source>
        <translation>Choose the location mode</translation>
    </message>
    <message>
        <source>以GPS为主,辅以基站和WIFI定位</source>
        <translation>GPS first, helped by base stations and WiFi</translation>
    </message>
    <message>
        <source>以GPS定位为主,辅以基站定位</source>
        <translation>GPS first, helped by base stations</translation>
    </message>
    <message>
        <source>GPS定位,基站定位,WIFI定位三重定位</source>
        <translation>GPS, base stations and WiFi together</translation>
    </message>
    <message>
        <source>GPS定位,基站定位双重定位</source>
        <translation>GPS and base stations together</translation>
    </message>
    <message>
        <source>仅基站定位,定位误差较大</source>
        <translation>Base stations only, less accurate</translation>
    </message>
    <message>
        <source>仅基站定位,定位偏差较大</source>
        <translation>Base stations only, less accurate</translation>
    </message>
    <message>
        <source>定位时间间隔越短,电池消耗越快</source>
        <translation>The shorter the interval, the faster the battery runs down</translation>
    </message>
    <message>
        <source>连续定位时段</source>
        <translation>Continuous location hours</translation>
    </message>
    <message>
        <source>当前手表无定位信息</source>
        <translation>The watch has no position for this day</translation>
    </message>
    <message>
        <source>当前地理位置未知</source>
        <translation>Address unknown</translation>
    </message>
    <message>
        <source>资讯详情</source>
        <translation>News details</translation>
    </message>
    <message>
        <source>联系我们</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>意见反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>新浪微博</source>
        <translation>Weibo</translation>
    </message>
    <message>
        <source>官方微信</source>
        <translation>WeChat</translation>
    </message>
    <message>
        <source>官方电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>官方微信二维码</source>
        <translation>Our WeChat QR code</translation>
    </message>
    <message>
        <source>扫一扫更多惊喜等你拿</source>
        <translation>Scan it for more surprises</translation>
    </message>
    <message>
        <source>问题描述</source>
        <translation>Your feedback</translation>
    </message>
    <message>
        <source>请输入您的建议或遇到的问题</source>
        <translation>Please enter your suggestion or the problem you met</translation>
    </message>
    <message>
        <source>请输入您的联系电话</source>
        <translation>Please enter your contact number</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>正在发送指令...</source>
        <translation>Sending...</translation>
    </message>
    <message>
        <source>听故事</source>
        <translation>Stories</translation>
    </message>
    <message>
        <source>问医生</source>
        <translation>Ask a doctor</translation>
    </message>
    <message>
        <source>健康百科</source>
        <translation>Health encyclopedia</translation>
    </message>
    <message>
        <source>找医生</source>
        <translation>Find a doctor</translation>
    </message>
    <message>
        <source>发现一款神器的应用哦！能够随时知道孩子在哪儿！还能免费赢取尼博斯专属定制4W元儿童安全保险，更多详情请查看</source>
        <translation>An amazing app: know where your child is at any time, and win a free child-safety insurance worth 40,000 yuan. Details: </translation>
    </message>
    <message>
        <source>亲,手表端静止时拍照更清晰</source>
        <translation>Keep the watch still for a sharper photo</translation>
    </message>
    <message>
        <source>不再弹出此消息</source>
        <translation>Do not show this again</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>该语音无法播放</source>
        <translation>Cannot play this voice message</translation>
    </message>
    <message>
        <source>完善资料</source>
        <translation>Complete the profile</translation>
    </message>
    <message>
        <source>回拨监听号码必须是亲情号码,请设置亲情号码!</source>
        <translation>The number called back must be a family number: please set it as one.</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>将回拨到</source>
        <translation>Calls back to</translation>
    </message>
    <message>
        <source>请完善资料,填写本机号码!</source>
        <translation>Please complete the profile with your own number!</translation>
    </message>
    <message>
        <source>请输入要回拨的电话号码</source>
        <translation>Number to call back</translation>
    </message>
    <message>
        <source>开始监听</source>
        <translation>Start listening</translation>
    </message>
    <message>
        <source>正在回拨...</source>
        <translation>Calling back...</translation>
    </message>
    <message>
        <source>全部已读</source>
        <translation>Mark all read</translation>
    </message>
    <message>
        <source>请输入手表的电话号码</source>
        <translation>Enter the watch's phone number</translation>
    </message>
    <message>
        <source>输入手表电话号码</source>
        <translation>Watch phone number</translation>
    </message>
    <message>
        <source>请输入正确的手表电话号码</source>
        <translation>Please enter a valid watch phone number</translation>
    </message>
    <message>
        <source>点击监听按钮,手表将拨打本机号码,只有手表详情中的本机号码被正确设置,并且本机号码已被设置为亲情号码,回拨监听才能成功!</source>
        <translation>Press the listen button and the watch calls this phone. This works only when this phone's number is set correctly in the watch's details and is one of its family numbers.</translation>
    </message>
    <message>
        <source>拍照</source>
        <translation>Take a photo</translation>
    </message>
    <message>
        <source>从相册中选择</source>
        <translation>Choose from album</translation>
    </message>
    <message>
        <source>监护关系</source>
        <translation>Relation</translation>
    </message>
    <message>
        <source>监护人头像</source>
        <translation>Guardian photo</translation>
    </message>
    <message>
        <source>请输入手表的15位IMEI号码</source>
        <translation>Enter the watch's 15-digit IMEI</translation>
    </message>
    <message>
        <source>发送验证码之前,请先确保您的手表退回到主界面,才能正常收到验证码!</source>
        <translation>Before asking for the code, make sure the watch is on its home screen, or it will not receive the code!</translation>
    </message>
    <message>
        <source>确认删除手表吗?</source>
        <translation>Delete this watch?</translation>
    </message>
    <message>
        <source>向手表发送验证码成功,请输入该验证码!</source>
        <translation>The code was sent to the watch. Enter it here!</translation>
    </message>
    <message>
        <source>添加成功</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>加入宝贝保障计划</source>
        <translation>Child protection plan</translation>
    </message>
    <message>
        <source>点击此处签名</source>
        <translation>Tap here to sign</translation>
    </message>
    <message>
        <source>保险条款</source>
        <translation>Policy terms</translation>
    </message>
    <message>
        <source>参保须知</source>
        <translation>Notes for joining</translation>
    </message>
    <message>
        <source>确认并加入</source>
        <translation>Confirm and join</translation>
    </message>
    <message>
        <source>保单生效提示</source>
        <translation>When the policy takes effect</translation>
    </message>
    <message>
        <source>本周三至周五投保,下周二凌晨起保,本周六至下周二凌晨投保,下周五起保,是否确认投保</source>
        <translation>Applications from Wednesday to Friday take effect next Tuesday at midnight; from Saturday to Tuesday midnight, next Friday. Apply now?</translation>
    </message>
    <message>
        <source>您需要签名确认!</source>
        <translation>Please sign to confirm!</translation>
    </message>
    <message>
        <source>保单创建成功</source>
        <translation>Policy created</translation>
    </message>
    <message>
        <source>保单详细信息</source>
        <translation>Policy details</translation>
    </message>
    <message>
        <source>保单有效期状态:</source>
        <translation>Policy status:</translation>
    </message>
    <message>
        <source>请在保单有效期内续费保险,您可直接在此页面续费</source>
        <translation>Renew the insurance while the policy is valid; you can renew on this page</translation>
    </message>
    <message>
        <source>法定人</source>
        <translation>Legal heir</translation>
    </message>
    <message>
        <source>投保人签名:</source>
        <translation>Holder's signature:</translation>
    </message>
    <message>
        <source>保单审核后生效</source>
        <translation>The policy takes effect once reviewed</translation>
    </message>
    <message>
        <source>监护人信息</source>
        <translation>Guardian</translation>
    </message>
    <message>
        <source>我是小孩的</source>
        <translation>I am the child's</translation>
    </message>
    <message>
        <source>我的头像</source>
        <translation>My photo</translation>
    </message>
    <message>
        <source>智能手表</source>
        <translation>Smart watch</translation>
    </message>
    <message>
        <source>新增保单</source>
        <translation>New policy</translation>
    </message>
    <message>
        <source>待审核</source>
        <translation>Awaiting review</translation>
    </message>
    <message>
        <source>已退保</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>已废弃</source>
        <translation>Void</translation>
    </message>
    <message>
        <source>退保审核中</source>
        <translation>Cancellation under review</translation>
    </message>
    <message>
        <source>审核未通过</source>
        <translation>Not approved</translation>
    </message>
    <message>
        <source>宝贝保障计划</source>
        <translation>Child protection plan</translation>
    </message>
    <message>
        <source>立即加入</source>
        <translation>Join now</translation>
    </message>
    <message>
        <source>宝贝已加入保障计划</source>
        <translation>Your child is in the protection plan</translation>
    </message>
    <message>
        <source>查看宝贝保障计划</source>
        <translation>View the protection plan</translation>
    </message>
    <message>
        <source>先分享一下吧O(∩_∩)O~~</source>
        <translation>Share it first O(∩_∩)O~~</translation>
    </message>
    <message>
        <source>正在定位...</source>
        <translation>Locating...</translation>
    </message>
    <message>
        <source>无法定位手机</source>
        <translation>Cannot locate this phone</translation>
    </message>
    <message>
        <source>请在本机的隐私设置中允许尼博斯访问你当前的位置</source>
        <translation>Please allow this application to use your location in this computer&apos;s privacy settings</translation>
    </message>
    <message>
        <source>我</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>定位说明</source>
        <translation>About locating</translation>
    </message>
    <message>
        <source>完善宝贝资料,可以使用更多功能哟!</source>
        <translation>Complete your child's profile to use more functions!</translation>
    </message>
    <message>
        <source>请输入身份证号码后六位</source>
        <translation>Enter the last six characters of the ID number</translation>
    </message>
    <message>
        <source>请输入宝贝身份证号码后六位查看</source>
        <translation>Last six characters of the child's ID</translation>
    </message>
    <message>
        <source>查看详情</source>
        <translation>View details</translation>
    </message>
    <message>
        <source>您输入小孩身份证号码后六位不能为空!</source>
        <translation>Enter the last six characters of the child's ID number!</translation>
    </message>
    <message>
        <source>您输入小孩身份证号码后六位有误,请重试!</source>
        <translation>Those six characters do not match. Please try again!</translation>
    </message>
    <message>
        <source>添加类型</source>
        <translation>Add a device</translation>
    </message>
    <message>
        <source>将清除尼博斯手表中全部数据</source>
        <translation>All data on the watch will be cleared</translation>
    </message>
    <message>
        <source>包括电话本、 语音记录、计步数据、音量设置、响铃方式等；</source>
        <translation>including contacts, voice messages, step counts, volume and ring settings;</translation>
    </message>
    <message>
        <source>并将APP中所设置的功能恢复默认状态</source>
        <translation>and the functions set in the app return to their defaults,</translation>
    </message>
    <message>
        <source>包括家校提醒、电子栅栏、常用位置、碰撞检测、脱落报警、 定位方式、睡眠时段、静音/静默时段、连接方式、短信上报位置 、一键回家、手表翻腕接听来电等。</source>
        <translation>including home and school notices, geofences, places, collision detection, strap-off alert, location mode, sleep period, quiet periods, connection mode, SMS location reports, one-key home and wrist-turn answering.</translation>
    </message>
    <message>
        <source>唯有绑定尼博斯手表的用户账号及绑定关系不会受到影响。</source>
        <translation>Only the accounts bound to the watch and their bindings stay.</translation>
    </message>
    <message>
        <source>数据清除，不可恢复，需要对手表重新设置，请您慎重操作 ！</source>
        <translation>Cleared data cannot be restored and the watch must be set up again. Please be careful!</translation>
    </message>
    <message>
        <source>请选择与孩子的关系</source>
        <translation>Choose your relation to the child</translation>
    </message>
    <message>
        <source>分享内容已复制，可粘贴给好友</source>
        <translation>The share text is copied: paste it to a friend</translation>
    </message>
    <message>
        <source>重写</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>投保人声明: 我已阅读并同意接受该学生幼儿意外伤害保险产品.</source>
        <translation>Holder's statement: I have read and accept this student accident insurance.</translation>
    </message>
    <message>
        <source>获取手机系统时间</source>
        <translation>Use the phone's time</translation>
    </message>
    <message>
        <source>24小时制</source>
        <translation>24-hour clock</translation>
    </message>
    <message>
        <source>按住说话</source>
        <translation>Hold to talk</translation>
    </message>
    <message>
        <source>无法录音</source>
        <translation>Cannot record</translation>
    </message>
    <message>
        <source>请在本机的隐私设置中允许尼博斯访问本机的麦克风</source>
        <translation>Please allow this application to use the microphone in this computer&apos;s privacy settings</translation>
    </message>
    <message>
        <source>语音最短时长一秒</source>
        <translation>A voice message must last at least one second</translation>
    </message>
    <message>
        <source>请稍候...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>请选择正确的位置</source>
        <translation>Please choose a valid position</translation>
    </message>
    <message>
        <source>语音文件格式不正确</source>
        <translation>The voice file is not in a supported format</translation>
    </message>
    <message>
        <source>语音文件不存在</source>
        <translation>The voice file does not exist</translation>
    </message>
    <message>
        <source>语音文件不完整</source>
        <translation>The voice file is incomplete</translation>
    </message>
    <message>
        <source>智能故事机</source>
        <translation>Story machine</translation>
    </message>
    <message>
        <source>苗苗</source>
        <translation>Miaomiao</translation>
    </message>
    <message>
        <source>小飞飞</source>
        <translation>Feifei</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>该昵称已经存在</source>
        <translation>This name is already in use</translation>
    </message>
    <message>
        <source>请输入正确的本机电话号码</source>
        <translation>Please enter this phone's correct number</translation>
    </message>
    <message>
        <source>添加手表</source>
        <translation>Add watch</translation>
    </message>
    <message>
        <source>查看资料</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>编辑资料</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <source>生成二维码</source>
        <translation>QR code</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>电量</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>信号</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>女孩</source>
        <translation>Girl</translation>
    </message>
    <message>
        <source>男孩</source>
        <translation>Boy</translation>
    </message>
    <message>
        <source>保密</source>
        <translation>Not given</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>生日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>身高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>体重</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>手表电话号码</source>
        <translation>Watch's number</translation>
    </message>
    <message>
        <source>本机电话号码</source>
        <translation>This phone's number</translation>
    </message>
    <message>
        <source>请输入手表电话号码</source>
        <translation>Enter the watch's number</translation>
    </message>
    <message>
        <source>请输入本机电话号码</source>
        <translation>Enter this phone's number</translation>
    </message>
    <message>
        <source>请正确输入手表的电话号码,将用于APP内拨打手表电话!</source>
        <translation>Enter the watch's phone number correctly: the app uses it to call the watch.</translation>
    </message>
    <message>
        <source>此号码为回拨监听时手表拨打的号码,同时请将此号码加入到亲情号码中,只有正确输入才能回拨监听成功!</source>
        <translation>The watch calls this number for remote listening. Add it to the family numbers too: listening works only when it is entered correctly.</translation>
    </message>
    <message>
        <source>刷新二维码</source>
        <translation>Refresh QR code</translation>
    </message>
    <message>
        <source>二维码生成时间</source>
        <translation>QR code created</translation>
    </message>
    <message>
        <source>分享二维码给家庭成员</source>
        <translation>Share the QR code with family</translation>
    </message>
    <message>
        <source>的二维码</source>
        <translation>'s QR code</translation>
    </message>
    <message>
        <source>新家庭成员打开露维塔扫描下方二维码即可添加手表</source>
        <translation>A new family member opens Luvetra and scans the QR code below to add the watch</translation>
    </message>
    <message>
        <source>请先连接故事机!</source>
        <translation>Please connect the story machine first!</translation>
    </message>
    <message>
        <source>连接故事机</source>
        <translation>Connect story machine</translation>
    </message>
    <message>
        <source>点播电台</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>好习惯</source>
        <translation>Good habits</translation>
    </message>
    <message>
        <source>萝卜蹲</source>
        <translation>Radish squat</translation>
    </message>
    <message>
        <source>木头人</source>
        <translation>Statues</translation>
    </message>
    <message>
        <source>连接成功</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>连接中</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>请联系管理员审核您的绑定请求</source>
        <translation>Please ask the administrator to approve your binding request</translation>
    </message>
    <message>
        <source>您的绑定请求管理员未通过</source>
        <translation>The administrator declined your binding request</translation>
    </message>
    <message>
        <source>听故事台</source>
        <translation>Story station</translation>
    </message>
    <message>
        <source>请将二维码填充于方框中</source>
        <translation>Place the QR code inside the frame</translation>
    </message>
    <message>
        <source>扫码添加</source>
        <translation>Scan to add</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Add by hand</translation>
    </message>
    <message>
        <source>将二维码图像置于矩形方框内,离手机摄像头10CM左右,系统会自动识别.</source>
        <translation>Hold the QR code inside the frame, about 10 cm from the camera; it is recognised automatically.</translation>
    </message>
    <message>
        <source>北京</source>
        <translation>Beijing</translation>
    </message>
    <message>
        <source>天津</source>
        <translation>Tianjin</translation>
    </message>
    <message>
        <source>河北</source>
        <translation>Hebei</translation>
    </message>
    <message>
        <source>山西</source>
        <translation>Shanxi</translation>
    </message>
    <message>
        <source>内蒙古</source>
        <translation>Inner Mongolia</translation>
    </message>
    <message>
        <source>辽宁</source>
        <translation>Liaoning</translation>
    </message>
    <message>
        <source>吉林</source>
        <translation>Jilin</translation>
    </message>
    <message>
        <source>黑龙江</source>
        <translation>Heilongjiang</translation>
    </message>
    <message>
        <source>上海</source>
        <translation>Shanghai</translation>
    </message>
    <message>
        <source>江苏</source>
        <translation>Jiangsu</translation>
    </message>
    <message>
        <source>浙江</source>
        <translation>Zhejiang</translation>
    </message>
    <message>
        <source>安徽</source>
        <translation>Anhui</translation>
    </message>
    <message>
        <source>福建</source>
        <translation>Fujian</translation>
    </message>
    <message>
        <source>江西</source>
        <translation>Jiangxi</translation>
    </message>
    <message>
        <source>山东</source>
        <translation>Shandong</translation>
    </message>
    <message>
        <source>河南</source>
        <translation>Henan</translation>
    </message>
    <message>
        <source>湖北</source>
        <translation>Hubei</translation>
    </message>
    <message>
        <source>湖南</source>
        <translation>Hunan</translation>
    </message>
    <message>
        <source>广东</source>
        <translation>Guangdong</translation>
    </message>
    <message>
        <source>广西</source>
        <translation>Guangxi</translation>
    </message>
    <message>
        <source>海南</source>
        <translation>Hainan</translation>
    </message>
    <message>
        <source>重庆</source>
        <translation>Chongqing</translation>
    </message>
    <message>
        <source>四川</source>
        <translation>Sichuan</translation>
    </message>
    <message>
        <source>贵州</source>
        <translation>Guizhou</translation>
    </message>
    <message>
        <source>云南</source>
        <translation>Yunnan</translation>
    </message>
    <message>
        <source>西藏</source>
        <translation>Tibet</translation>
    </message>
    <message>
        <source>陕西</source>
        <translation>Shaanxi</translation>
    </message>
    <message>
        <source>甘肃</source>
        <translation>Gansu</translation>
    </message>
    <message>
        <source>青海</source>
        <translation>Qinghai</translation>
    </message>
    <message>
        <source>宁夏</source>
        <translation>Ningxia</translation>
    </message>
    <message>
        <source>新疆</source>
        <translation>Xinjiang</translation>
    </message>
    <message>
        <source>台湾</source>
        <translation>Taiwan</translation>
    </message>
    <message>
        <source>香港</source>
        <translation>Hong Kong</translation>
    </message>
    <message>
        <source>澳门</source>
        <translation>Macao</translation>
    </message>
    <message>
        <source>国外</source>
        <translation>Abroad</translation>
    </message>
    <message>
        <source>请阅读并同意保险条款及参保须知.</source>
        <translation>Please read and accept the policy terms and the notes for applicants.</translation>
    </message>
    <message>
        <source>投保人姓名为2-10个字符,请重新输入</source>
        <translation>The policy holder's name has 2 to 10 characters; please enter it again</translation>
    </message>
    <message>
        <source>请输入投保人身份证号码.</source>
        <translation>Please enter the policy holder's ID card number.</translation>
    </message>
    <message>
        <source>请输入投保人电话号码.</source>
        <translation>Please enter the policy holder's phone number.</translation>
    </message>
    <message>
        <source>宝贝姓名为2-10个字符,请重新输入</source>
        <translation>The child's name has 2 to 10 characters; please enter it again</translation>
    </message>
    <message>
        <source>请输入宝贝的身份证号码.</source>
        <translation>Please enter the child's ID card number.</translation>
    </message>
    <message>
        <source>请输入宝贝的所在省份.</source>
        <translation>Please enter the child's province.</translation>
    </message>
    <message>
        <source>请输入邮箱.</source>
        <translation>Please enter an e-mail address.</translation>
    </message>
    <message>
        <source>请输入正确的投保人身份证号码.</source>
        <translation>Please enter the policy holder's correct ID card number.</translation>
    </message>
    <message>
        <source>请输入正确的电话号码.</source>
        <translation>Please enter a correct phone number.</translation>
    </message>
    <message>
        <source>请输入正确宝贝的身份证号码.</source>
        <translation>Please enter the child's correct ID card number.</translation>
    </message>
    <message>
        <source>我是宝贝的:</source>
        <translation>I am the child's:</translation>
    </message>
    <message>
        <source>仅宝贝的爸爸或妈妈可以投保</source>
        <translation>Only the child's father or mother can apply</translation>
    </message>
    <message>
        <source>姓名:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>电子邮件:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>用来接收保单</source>
        <translation>Receives the policy</translation>
    </message>
    <message>
        <source>移动电话:</source>
        <translation>Mobile:</translation>
    </message>
    <message>
        <source>方便保险公司与您取得联系</source>
        <translation>So the insurer can reach you</translation>
    </message>
    <message>
        <source>投保年龄为0-17周岁 保险期为一年</source>
        <translation>For ages 0 to 17; the policy runs one year</translation>
    </message>
    <message>
        <source>宝贝身份证:</source>
        <translation>Child's ID card:</translation>
    </message>
    <message>
        <source>可以在户口本中查看宝贝的身份证号码</source>
        <translation>The child's ID card number is in the household register</translation>
    </message>
    <message>
        <source>受益人:法定人</source>
        <translation>Beneficiary: legal heir</translation>
    </message>
    <message>
        <source>投保人签字:</source>
        <translation>Holder's signature:</translation>
    </message>
    <message>
        <source>投保人签字生效 请点击下方输入框手写签名</source>
        <translation>The application takes effect with your signature: tap the box below to sign</translation>
    </message>
    <message>
        <source>注意:此保险用户只可成功添加一次,审核未通过需再次提交,若退保后再次使用则需自行缴费方可使用</source>
        <translation>Note: each user can join this cover once. An application that is not approved must be sent again; after cancelling, further cover must be paid for.</translation>
    </message>
    <message>
        <source>宝贝信息</source>
        <translation>Child</translation>
    </message>
    <message>
        <source>宝贝:</source>
        <translation>Child:</translation>
    </message>
    <message>
        <source>宝贝IMEI号:</source>
        <translation>Child's IMEI:</translation>
    </message>
    <message>
        <source>孩子现居住省份:</source>
        <translation>Province of residence:</translation>
    </message>
    <message>
        <source>投保人信息</source>
        <translation>Policy holder</translation>
    </message>
    <message>
        <source>投保人与宝贝关系:</source>
        <translation>Relation to the child:</translation>
    </message>
    <message>
        <source>投保人:</source>
        <translation>Policy holder:</translation>
    </message>
    <message>
        <source>投保人身份证:</source>
        <translation>Holder's ID card:</translation>
    </message>
    <message>
        <source>投保人邮箱:</source>
        <translation>Holder's e-mail:</translation>
    </message>
    <message>
        <source>受益人:</source>
        <translation>Beneficiary:</translation>
    </message>
    <message>
        <source>4,向前甩动为打枪,手向前抛为掷手榴弹.</source>
        <translation>4. Swing forward to shoot; throw your hand forward to lob a grenade.</translation>
    </message>
    <message>
        <source>4,手心向下,拍左边,拍右边,拍中间分别是三种鼓声,开始敲鼓游戏吧.</source>
        <translation>4. Palm down, tap left, right or centre for three drum sounds. Start drumming!</translation>
    </message>
    <message>
        <source>4,向前甩动,手向上举摇动顺时针旋转和逆时针旋转分别表示三种魔法变法.</source>
        <translation>4. Swing forward, raise and shake your hand, turn it clockwise or anticlockwise: three kinds of magic.</translation>
    </message>
    <message>
        <source>1,手表要正确佩戴,默认为右手</source>
        <translation>1. Wear the watch properly, on the right hand by default</translation>
    </message>
    <message>
        <source>2,点击“开始游戏”即可开始游戏,单次游戏持续15分钟</source>
        <translation>2. Tap "Start game" to play; a game lasts 15 minutes</translation>
    </message>
    <message>
        <source>3,教一教孩子如下游戏动作(注意:静音/静默时段开启时不能玩游戏.正在玩游戏时,若开启静音/静默时段则游戏将无声音)</source>
        <translation>3. Show the child the moves below (games cannot start during a silent period, and a game in progress goes quiet when one begins)</translation>
    </message>
    <message>
        <source>请求失败</source>
        <translation>Request failed</translation>
    </message>
    <message>
        <source>修改成功</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>原手机号不正确</source>
        <translation>The current mobile number is not correct</translation>
    </message>
    <message>
        <source>图片验证码错误</source>
        <translation>The image code is not correct</translation>
    </message>
    <message>
        <source>密码已重置</source>
        <translation>Password reset</translation>
    </message>
    <message>
        <source>手机号修改成功</source>
        <translation>Mobile number changed</translation>
    </message>
    <message>
        <source>注册成功</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>该用户不存在</source>
        <translation>No such user</translation>
    </message>
    <message>
        <source>该用户已注册</source>
        <translation>This user is already registered</translation>
    </message>
    <message>
        <source>验证码已发送</source>
        <translation>Code sent</translation>
    </message>
    <message>
        <source>验证码错误</source>
        <translation>The code is not correct</translation>
    </message>
    <message>
        <source>该手机号码已经存在</source>
        <translation>This phone number already exists</translation>
    </message>
    <message>
        <source>该联系人名称已经存在</source>
        <translation>This contact name already exists</translation>
    </message>
    <message>
        <source>电话号码</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>联系人头像</source>
        <translation>Contact picture</translation>
    </message>
    <message>
        <source>手机号码不能重复</source>
        <translation>Phone numbers must not repeat</translation>
    </message>
    <message>
        <source>确定清空亲情号码吗?</source>
        <translation>Clear all family numbers?</translation>
    </message>
    <message>
        <source>后台运行</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>您的手机蓝牙版本过低</source>
        <translation>Your phone's Bluetooth is too old</translation>
    </message>
    <message>
        <source>请检查手机蓝牙</source>
        <translation>Please check the phone's Bluetooth</translation>
    </message>
    <message>
        <source>手表连接失败</source>
        <translation>watch did not connect</translation>
    </message>
    <message>
        <source>手表连接成功</source>
        <translation>watch is connected</translation>
    </message>
    <message>
        <source>手表亲子随行已关闭</source>
        <translation>watch has left accompany mode</translation>
    </message>
    <message>
        <source>手表超出您的亲子跟随范围，请及时关注</source>
        <translation>watch is out of your accompany range; please keep an eye on the child</translation>
    </message>
    <message>
        <source>手表连接断开,正在努力搜索</source>
        <translation>watch has lost the link; searching for it</translation>
    </message>
    <message>
        <source>手表连接断开</source>
        <translation>watch has lost the link</translation>
    </message>
    <message>
        <source>打开手机蓝牙,定位更准确</source>
        <translation>Turn on Bluetooth for a more accurate position</translation>
    </message>
    <message>
        <source>重画</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>电子栅栏未设定</source>
        <translation>No fence set</translation>
    </message>
    <message>
        <source>电子栅栏已设定</source>
        <translation>Fence set</translation>
    </message>
    <message>
        <source>当前手表未设置电子栅栏</source>
        <translation>This watch has no fence yet</translation>
    </message>
    <message>
        <source>请画一个报警区域</source>
        <translation>Please draw an alarm area</translation>
    </message>
    <message>
        <source>请画一个电子栅栏</source>
        <translation>Please draw a fence</translation>
    </message>
    <message>
        <source>栅栏错误,请重新划定!</source>
        <translation>Fence error, please draw it again!</translation>
    </message>
    <message>
        <source>电子栅栏添加成功</source>
        <translation>Fence added</translation>
    </message>
    <message>
        <source>电子栅栏更新成功</source>
        <translation>Fence updated</translation>
    </message>
    <message>
        <source>电子栅栏开启同时需要您开启手表连续定位,确定开启吗?</source>
        <translation>The fence needs the watch's continuous location. Turn both on?</translation>
    </message>
    <message>
        <source>确定设置绘制的安全区域吗?</source>
        <translation>Set the drawn safe area?</translation>
    </message>
    <message>
        <source>请输入电子栅栏名字</source>
        <translation>Please enter the fence's name</translation>
    </message>
    <message>
        <source>请输入常用位置名称</source>
        <translation>Please enter the place's name</translation>
    </message>
    <message>
        <source>确定设置绘制的安全区域</source>
        <translation>Set the drawn safe area</translation>
    </message>
    <message>
        <source>并开启电子栅栏开关吗?</source>
        <translation>and turn the fence on?</translation>
    </message>
    <message>
        <source>并开启连续定位开关吗?</source>
        <translation>and turn continuous location on?</translation>
    </message>
    <message>
        <source>并开启电子栅栏和连续定位开关吗?</source>
        <translation>and turn the fence and continuous location on?</translation>
    </message>
    <message>
        <source>互动聊天</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>视频控制</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>消息记录</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>防沉迷设置</source>
        <translation>Time limits</translation>
    </message>
    <message>
        <source>使用记录</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>计划任务</source>
        <translation>Plans</translation>
    </message>
    <message>
        <source>绑定</source>
        <translation>Bind</translation>
    </message>
    <message>
        <source>设备IMEI</source>
        <translation>Device IMEI</translation>
    </message>
    <message>
        <source>监护人电话</source>
        <translation>Your phone</translation>
    </message>
    <message>
        <source>头像</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>请输入15位IMEI号码</source>
        <translation>Enter the 15-digit IMEI</translation>
    </message>
    <message>
        <source>请输入监护关系名称</source>
        <translation>Your relation, e.g. Dad</translation>
    </message>
    <message>
        <source>请输入监护人电话号码</source>
        <translation>Your phone number</translation>
    </message>
    <message>
        <source>亲情短号</source>
        <translation>Short no.</translation>
    </message>
    <message>
        <source>请输入亲情短号</source>
        <translation>Short family number</translation>
    </message>
    <message>
        <source>请选择头像</source>
        <translation>Please choose a picture</translation>
    </message>
    <message>
        <source>小伙伴名称</source>
        <translation>Friend's name</translation>
    </message>
    <message>
        <source>还没有小伙伴,快去添加吧!</source>
        <translation>No friends yet, go and make some!</translation>
    </message>
    <message>
        <source>确定删除联系人吗?</source>
        <translation>Delete this contact?</translation>
    </message>
    <message>
        <source>设为管理员</source>
        <translation>Make admin</translation>
    </message>
    <message>
        <source>解绑</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>其他家庭成员</source>
        <translation>Other family members</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>转让管理员</source>
        <translation>Hand over admin</translation>
    </message>
    <message>
        <source>解除绑定</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>转让后,您将不能管理家庭成员,确定转让管理员?</source>
        <translation>After the hand-over you can no longer manage the family members. Hand over the admin role?</translation>
    </message>
    <message>
        <source>解绑后,该用户将无法查看手表信息,确定解除绑定?</source>
        <translation>After unbinding, this user can no longer see the watch. Unbind?</translation>
    </message>
    <message>
        <source>查询余额</source>
        <translation>Check balance</translation>
    </message>
    <message>
        <source>查询流量</source>
        <translation>Check data</translation>
    </message>
    <message>
        <source>查询中...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>余额查询结果</source>
        <translation>Balance result</translation>
    </message>
    <message>
        <source>流量查询结果</source>
        <translation>Data result</translation>
    </message>
    <message>
        <source>此数据截止于</source>
        <translation>Data as of </translation>
    </message>
    <message>
        <source>由运营商提供</source>
        <translation>, from the operator</translation>
    </message>
    <message>
        <source>%1年%2月%3日 %4:%5</source>
        <translation>%1-%2-%3 %4:%5</translation>
    </message>
    <message>
        <source>正在查询余额,请稍后...</source>
        <translation>Checking the balance, please wait...</translation>
    </message>
    <message>
        <source>正在查询流量,请稍后...</source>
        <translation>Checking the data, please wait...</translation>
    </message>
    <message>
        <source>您还没有添加手表手机号码,快去完善手表资料吧!</source>
        <translation>The watch has no phone number yet: add it in the watch's profile.</translation>
    </message>
    <message>
        <source>TA的心愿</source>
        <translation>Wishes</translation>
    </message>
    <message>
        <source>%1 许愿说</source>
        <translation>made a wish · %1</translation>
    </message>
    <message>
        <source>我知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>蓝牙升级</source>
        <translation>Bluetooth update</translation>
    </message>
    <message>
        <source>开始升级</source>
        <translation>Start update</translation>
    </message>
    <message>
        <source>停止升级</source>
        <translation>Stop update</translation>
    </message>
    <message>
        <source>升级成功</source>
        <translation>Update done</translation>
    </message>
    <message>
        <source>升级文件异常</source>
        <translation>The update file is faulty</translation>
    </message>
    <message>
        <source>未找到蓝牙</source>
        <translation>Watch not found over Bluetooth</translation>
    </message>
    <message>
        <source>蓝牙连接失败</source>
        <translation>Bluetooth connection failed</translation>
    </message>
    <message>
        <source>蓝牙连接断开</source>
        <translation>Bluetooth link lost</translation>
    </message>
    <message>
        <source>扫描服务码失败</source>
        <translation>Service discovery failed</translation>
    </message>
    <message>
        <source>扫描特征码失败</source>
        <translation>Characteristic discovery failed</translation>
    </message>
    <message>
        <source>读取推送消息失败</source>
        <translation>Notifications could not be switched</translation>
    </message>
    <message>
        <source>读取蓝牙数据失败</source>
        <translation>Reading from Bluetooth failed</translation>
    </message>
    <message>
        <source>向蓝牙写数据失败</source>
        <translation>Writing to Bluetooth failed</translation>
    </message>
    <message>
        <source>由于手机功能限制，请重启手机蓝牙开关并等待手表重新启动后，再次点击[开始升级]按钮！</source>
        <translation>Switch the phone's Bluetooth off and on, wait for the watch to restart, then press [Start update] again.</translation>
    </message>
    <message>
        <source>升级成功，由于手机功能限制，请重启手机蓝牙开关以确保蓝牙功能使用正常！</source>
        <translation>Update done. Switch the phone's Bluetooth off and on so that Bluetooth works normally.</translation>
    </message>
    <message>
        <source>升级过程中退出有可能导致升级失败，确定退出？</source>
        <translation>Leaving during the update may make it fail. Leave?</translation>
    </message>
    <message>
        <source>早上仍未到校，请您关注</source>
        <translation>Not at school yet this morning; please check</translation>
    </message>
    <message>
        <source>早上已到达学校</source>
        <translation>Arrived at school this morning</translation>
    </message>
    <message>
        <source>中午已到达%@</source>
        <translation>Arrived at %@ at noon</translation>
    </message>
    <message>
        <source>中午已到达%@</source>
        <comment>plain home</comment>
        <translation>Arrived home at noon</translation>
    </message>
    <message>
        <source>下午仍未到校，请您关注</source>
        <translation>Not at school yet this afternoon; please check</translation>
    </message>
    <message>
        <source>%@并且%@</source>
        <translation>%@, and %@</translation>
    </message>
    <message>
        <source>中午没有回家</source>
        <translation>did not go home at noon</translation>
    </message>
    <message>
        <source>下午已到达学校</source>
        <translation>Arrived at school this afternoon</translation>
    </message>
    <message>
        <source>晚上仍未到家，请您关注</source>
        <translation>Not home yet this evening; please check</translation>
    </message>
    <message>
        <source>晚上已到达%@</source>
        <translation>Arrived at %@ this evening</translation>
    </message>
    <message>
        <source>晚上已到达%@</source>
        <comment>plain home</comment>
        <translation>Arrived home this evening</translation>
    </message>
    <message>
        <source>%@:%@</source>
        <translation>%@: %@</translation>
    </message>
    <message>
        <source>%@ %@</source>
        <comment>reminder, then its time</comment>
        <translation>%@ · %@</translation>
    </message>
    <message>
        <source>木有找到vaz~</source>
        <translation>Couldn&apos;t find vaz</translation>
    </message>
    <message>
        <source>请开启蓝牙，连接带有“VedeVeve”字样的设备”</source>
        <translation>Turn on Bluetooth and connect the device named “VedeVeve”</translation>
    </message>
    <message>
        <source>木有找到蓝牙设备~</source>
        <translation>Couldn&apos;t find a Bluetooth device</translation>
    </message>
    <message>
        <source>请开启蓝牙，连接蓝牙设备</source>
        <translation>Turn on Bluetooth and connect the Bluetooth device</translation>
    </message>
    <message>
        <source>稍后再说</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>取消连接</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>该功能不支持该设备或系统</source>
        <translation>Not supported on this phone</translation>
    </message>
    <message>
        <source>未找到可用的低功耗蓝牙适配器</source>
        <translation>No usable Bluetooth LE adapter was found</translation>
    </message>
    <message>
        <source>不知道如何断开蓝牙设备？</source>
        <translation>How to disconnect the toy?</translation>
    </message>
    <message>
        <source>请前往本机的蓝牙设置，关闭蓝牙，或者断开已连接的蓝牙音频设备</source>
        <translation>In this computer&apos;s Bluetooth settings, turn Bluetooth off or disconnect the audio device</translation>
    </message>
    <message>
        <source>请在本机的蓝牙设置中连接VedeVeve，否则音频会在本机上播放</source>
        <translation>Connect VedeVeve in this computer&apos;s Bluetooth settings, or the audio plays on this computer</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>蓝牙连接成功</source>
        <translation>Bluetooth connected</translation>
    </message>
    <message>
        <source>正在连接故事机</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>请根据vaz的语音提示内容进行奖惩。</source>
        <translation>Give the reward or forfeit that vaz announces.</translation>
    </message>
    <message>
        <source>点击连接</source>
        <translation>Tap to connect</translation>
    </message>
    <message>
        <source>连接失败，点击重连</source>
        <translation>Failed, tap to retry</translation>
    </message>
    <message>
        <source>还没有vaz？去购买？</source>
        <translation>No vaz yet? Buy one?</translation>
    </message>
    <message>
        <source>位置修正</source>
        <translation>Fix location</translation>
    </message>
    <message>
        <source>选位置</source>
        <translation>Pick a place</translation>
    </message>
    <message>
        <source>查看位置</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>请等待地图地址解析！</source>
        <translation>Please wait for the address!</translation>
    </message>
    <message>
        <source>WiFi修正成功</source>
        <translation>WiFi location fixed</translation>
    </message>
    <message>
        <source>WiFi修正不成功</source>
        <translation>WiFi fix failed</translation>
    </message>
    <message>
        <source>设备周围未发现WiFi</source>
        <translation>No WiFi seen by the watch</translation>
    </message>
    <message>
        <source>常用位置创建成功</source>
        <translation>Place added</translation>
    </message>
    <message>
        <source>常用位置更新成功</source>
        <translation>Place updated</translation>
    </message>
    <message>
        <source>常用位置创建失败</source>
        <translation>Failed to add the place</translation>
    </message>
    <message>
        <source>常用位置更新失败</source>
        <translation>Failed to update the place</translation>
    </message>
    <message>
        <source>常用位置删除成功</source>
        <translation>Place deleted</translation>
    </message>
    <message>
        <source>常用位置删除失败</source>
        <translation>Failed to delete the place</translation>
    </message>
    <message>
        <source>未设置常用位置</source>
        <translation>No places yet</translation>
    </message>
    <message>
        <source>请选择常用位置地址</source>
        <translation>Please pick the address</translation>
    </message>
    <message>
        <source>位置名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>位置地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>当前常用位置名称已存在,换一个吧!</source>
        <translation>This name is taken, please choose another!</translation>
    </message>
    <message>
        <source>当前位置距离常用位置</source>
        <translation>This point is within 200 m of </translation>
    </message>
    <message>
        <source>小于200米,无需设置</source>
        <translation>, no need to add it</translation>
    </message>
    <message>
        <source>常用位置开启同时需要您开启手表连续定位,确定开启常用位置和连续定位开关吗?</source>
        <translation>Places need the watch's continuous location. Turn on the place and continuous location?</translation>
    </message>
    <message>
        <source>%1 迟到</source>
        <translation>%1 is late</translation>
    </message>
    <message>
        <source>%1 到校</source>
        <translation>%1 is at school</translation>
    </message>
    <message>
        <source>%1 没有到家</source>
        <translation>%1 is not home yet</translation>
    </message>
    <message>
        <source>%1 到家</source>
        <translation>%1 is home</translation>
    </message>
    <message>
        <source>迟到</source>
        <translation>Late</translation>
    </message>
    <message>
        <source>到校</source>
        <translation>At school</translation>
    </message>
    <message>
        <source>没有到家</source>
        <translation>Not home yet</translation>
    </message>
    <message>
        <source>到家</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>防沉迷开关</source>
        <translation>Anti-addiction</translation>
    </message>
    <message>
        <source>允许使用时段</source>
        <translation>Allowed hours</translation>
    </message>
    <message>
        <source>单次使用时长(分钟)</source>
        <translation>Longest use (minutes)</translation>
    </message>
    <message>
        <source>休息时长(分钟)</source>
        <translation>Rest after use (minutes)</translation>
    </message>
    <message>
        <source>解锁密码</source>
        <translation>Unlock code</translation>
    </message>
    <message>
        <source>请输入4位解锁密码</source>
        <translation>4-character code</translation>
    </message>
    <message>
        <source>请输入解锁密码!</source>
        <translation>Please enter the unlock code!</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>确认删除该习惯吗?</source>
        <translation>Delete this habit?</translation>
    </message>
    <message>
        <source>请求成功,请等待...</source>
        <translation>Sent, please wait...</translation>
    </message>
    <message>
        <source>添加习惯</source>
        <translation>Add habit</translation>
    </message>
    <message>
        <source>请输入好习惯名称</source>
        <translation>Enter the habit's name</translation>
    </message>
    <message>
        <source>编辑时间</source>
        <translation>Edit times</translation>
    </message>
    <message>
        <source>午休</source>
        <translation>Noon</translation>
    </message>
    <message>
        <source>放学</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>请设置提醒</source>
        <translation>Set up the reminder</translation>
    </message>
    <message>
        <source>状态提示</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>提示：您还没有为孩子设置家校提醒，请点右上角设置按钮进行设置。</source>
        <translation>No home-school reminder yet: tap Set at the top right to set one up.</translation>
    </message>
    <message>
        <source>离校</source>
        <translation>Left school</translation>
    </message>
    <message>
        <source>家校提醒开启同时需要您开启手表连续定位,确定开启吗?</source>
        <translation>The home-school reminder needs the watch's continuous location. Turn it on?</translation>
    </message>
    <message>
        <source>位置信息异常，请重新设置。</source>
        <translation>The places are not valid, please set them again.</translation>
    </message>
    <message>
        <source>家</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>到家时间</source>
        <translation>Home by</translation>
    </message>
    <message>
        <source>学校</source>
        <translation>School</translation>
    </message>
    <message>
        <source>请设置地址</source>
        <translation>Set an address</translation>
    </message>
    <message>
        <source>家校提醒正在运行</source>
        <translation>Reminder running</translation>
    </message>
    <message>
        <source>家校提醒已关闭</source>
        <translation>Reminder off</translation>
    </message>
    <message>
        <source>关闭家校提醒</source>
        <translation>Switch reminder off</translation>
    </message>
    <message>
        <source>到校时间</source>
        <translation>At school by</translation>
    </message>
    <message>
        <source>离校时间</source>
        <translation>Leaves school</translation>
    </message>
    <message>
        <source>重复</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>家校提醒尚未开启，确定立即开启吗？</source>
        <translation>The home-school reminder is off. Switch it on now?</translation>
    </message>
    <message>
        <source>时间设置</source>
        <translation>Times</translation>
    </message>
    <message>
        <source>上午到校</source>
        <translation>Morning arrival</translation>
    </message>
    <message>
        <source>午休时间</source>
        <translation>Noon break</translation>
    </message>
    <message>
        <source>下午到校</source>
        <translation>Afternoon arrival</translation>
    </message>
    <message>
        <source>放学时间</source>
        <translation>School out</translation>
    </message>
    <message>
        <source>午休是否提醒</source>
        <translation>Noon reminder</translation>
    </message>
    <message>
        <source>请设置合理时间。</source>
        <translation>Please set times in order.</translation>
    </message>
    <message>
        <source>上午到校-午休时间</source>
        <translation>Morning arrival-noon break</translation>
    </message>
    <message>
        <source>下午到校-放学时间</source>
        <translation>Afternoon arrival-school out</translation>
    </message>
    <message>
        <source>午休时间-下午到校</source>
        <translation>Noon break-afternoon arrival</translation>
    </message>
    <message>
        <source>提醒推送列表</source>
        <translation>Reminders</translation>
    </message>
    <message>
        <source>请选择家的位置</source>
        <translation>Choose home</translation>
    </message>
    <message>
        <source>请选择到家时间</source>
        <translation>Choose a time</translation>
    </message>
    <message>
        <source>请选择学校的位置</source>
        <translation>Choose the school</translation>
    </message>
    <message>
        <source>请选择到校时间</source>
        <translation>Choose a time</translation>
    </message>
    <message>
        <source>请选择离校时间</source>
        <translation>Choose a time</translation>
    </message>
    <message>
        <source>您还没有设置家的位置。</source>
        <translation>You have not set home yet.</translation>
    </message>
    <message>
        <source>您还没有设置到家时间。</source>
        <translation>You have not set the time to be home.</translation>
    </message>
    <message>
        <source>您还没有设置学校的位置。</source>
        <translation>You have not set the school yet.</translation>
    </message>
    <message>
        <source>您还没有设置到校时间。</source>
        <translation>You have not set the time to be at school.</translation>
    </message>
    <message>
        <source>您还没有设置放学时间。</source>
        <translation>You have not set the time school ends.</translation>
    </message>
    <message>
        <source>您还没有设置上学周期。</source>
        <translation>You have not chosen the school days.</translation>
    </message>
    <message>
        <source>消息列表</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>上拉刷新</source>
        <translation>Pull up for more</translation>
    </message>
    <message>
        <source>使用情况</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>每天使用时长(分钟)</source>
        <translation>Daily use (minutes)</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>三</source>
        <translation>We</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>宝贝萝卜蹲</source>
        <translation>Radish Squat</translation>
    </message>
    <message>
        <source>停止游戏</source>
        <translation>Stop game</translation>
    </message>
    <message>
        <source>游戏开始</source>
        <translation>Play again</translation>
    </message>
    <message>
        <source>游戏过程中请不要锁屏哦~</source>
        <translation>Please keep the screen unlocked during the game.</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>是否停止游戏？</source>
        <translation>Stop the game?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>连接vaz</source>
        <translation>Connect vaz</translation>
    </message>
    <message>
        <source>蓝牙连接多次失败,请尝试重新启动vaz再次连接.</source>
        <translation>Bluetooth failed to connect several times. Please restart vaz and connect again.</translation>
    </message>
    <message>
        <source>提意见</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>我是萝卜蹲高手</source>
        <translation>I'm a radish-squat pro</translation>
    </message>
    <message>
        <source>我是萝卜蹲大侠</source>
        <translation>I'm a radish-squat hero</translation>
    </message>
    <message>
        <source>我是萝卜蹲超人</source>
        <translation>I'm a radish-squat superstar</translation>
    </message>
    <message>
        <source>123木头人</source>
        <translation>Statues 1-2-3</translation>
    </message>
    <message>
        <source>棒棒的</source>
        <translation>Well done</translation>
    </message>
    <message>
        <source>帅帅的</source>
        <translation>Looking sharp</translation>
    </message>
    <message>
        <source>酷酷的</source>
        <translation>Super cool</translation>
    </message>
    <message>
        <source>家的地址</source>
        <translation>Home address</translation>
    </message>
    <message>
        <source>学校的地址</source>
        <translation>School address</translation>
    </message>
    <message>
        <source>地图选点</source>
        <translation>Pick on the map</translation>
    </message>
    <message>
        <source>学校地址</source>
        <translation>School address</translation>
    </message>
    <message>
        <source>附近的学校</source>
        <translation>Schools nearby</translation>
    </message>
    <message>
        <source>附近的小区</source>
        <translation>Residences nearby</translation>
    </message>
    <message>
        <source>家的标签</source>
        <translation>Home label</translation>
    </message>
    <message>
        <source>家的WiFi</source>
        <translation>Home WiFi</translation>
    </message>
    <message>
        <source>选择WiFi准确判断是否到家</source>
        <translation>Choose a WiFi to confirm arrivals home</translation>
    </message>
    <message>
        <source>自己家</source>
        <translation>My home</translation>
    </message>
    <message>
        <source>请设置家的标签。</source>
        <translation>Please set the home&apos;s label.</translation>
    </message>
    <message>
        <source>请设置家的地址。</source>
        <translation>Please set the home&apos;s address.</translation>
    </message>
    <message>
        <source>请设置学校的地址。</source>
        <translation>Please set the school&apos;s address.</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>不能删除最后一条家的地址!</source>
        <translation>The last home address cannot be deleted!</translation>
    </message>
    <message>
        <source>设置为家的WiFi</source>
        <translation>Set as home WiFi</translation>
    </message>
    <message>
        <source>稍后设置</source>
        <translation>Set later</translation>
    </message>
    <message>
        <source>当前无WiFi连接</source>
        <translation>No WiFi connected</translation>
    </message>
    <message>
        <source>准确设置家的WiFi能够更准确的定位手表用户是否到家。

请确认已开启WiFi连接选项，然后选择家中或附近的固定WiFi网络。</source>
        <translation>A home WiFi set right tells more surely whether the wearer is home.

Please make sure WiFi is on, then choose the fixed WiFi network at or near home.</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>对方没有回应</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>拒接通话</source>
        <translation>Call declined</translation>
    </message>
    <message>
        <source>正在通话中...</source>
        <translation>The other side is busy</translation>
    </message>
    <message>
        <source>建立连接失败</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>通话失败</source>
        <translation>Call failed</translation>
    </message>
    <message>
        <source>呼叫失败</source>
        <translation>Call failed to start</translation>
    </message>
    <message>
        <source>此安装已关闭通话声音</source>
        <translation>Call sound is turned off in this installation</translation>
    </message>
    <message>
        <source>本机的通话声音或画面出了故障</source>
        <translation>The call&apos;s sound or picture failed here</translation>
    </message>
    <message>
        <source>本机没有麦克风和扬声器,通话没有声音</source>
        <translation>No microphone or speaker here: the call has no sound</translation>
    </message>
    <message>
        <source>本机没有麦克风,对方听不到您的声音</source>
        <translation>No microphone here: you cannot be heard</translation>
    </message>
    <message>
        <source>本机没有扬声器,您听不到对方的声音</source>
        <translation>No speaker here: you cannot hear the other side</translation>
    </message>
    <message>
        <source>视频通话服务暂时无法连接,请稍后再试</source>
        <translation>The video call service cannot be reached right now. Please try again later.</translation>
    </message>
    <message>
        <source>请检查网络连接!</source>
        <translation>Please check your network connection!</translation>
    </message>
    <message>
        <source>正在呼叫...</source>
        <translation>Calling...</translation>
    </message>
    <message>
        <source>可以说话了...</source>
        <translation>Connected, talk now...</translation>
    </message>
    <message>
        <source>监控中...</source>
        <translation>Monitoring...</translation>
    </message>
    <message>
        <source>你的账号已在其他地方登录</source>
        <translation>Your account has signed in elsewhere</translation>
    </message>
    <message>
        <source>你的账号已被从服务器端移除</source>
        <translation>Your account has been removed from the server</translation>
    </message>
    <message>
        <source>切换摄像头</source>
        <translation>Switch camera</translation>
    </message>
    <message>
        <source>免提</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>拒接</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>接听</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>挂断</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>当前网络不稳定</source>
        <translation>The network is unstable</translation>
    </message>
    <message>
        <source>没有通话数据</source>
        <translation>No call data</translation>
    </message>
    <message>
        <source>设置密码</source>
        <translation>Set password</translation>
    </message>
    <message>
        <source>请输入监控密码</source>
        <translation>Enter the monitor password</translation>
    </message>
    <message>
        <source>设置监控密码</source>
        <translation>Set monitor password</translation>
    </message>
    <message>
        <source>输入监控密码</source>
        <translation>Enter monitor password</translation>
    </message>
    <message>
        <source>请向管理员索要监控密码</source>
        <translation>Ask the administrator for the password</translation>
    </message>
    <message>
        <source>密码长度最小为6位</source>
        <translation>The password needs at least 6 characters</translation>
    </message>
    <message>
        <source>两次密码输入不一致</source>
        <translation>The two passwords do not match</translation>
    </message>
    <message>
        <source>监控密码设置成功</source>
        <translation>Monitor password set</translation>
    </message>
    <message>
        <source>确定删除该联系人吗?</source>
        <translation>Delete this contact?</translation>
    </message>
    <message>
        <source>添加联系人</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>联系人:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>手机号码:</source>
        <translation>Mobile:</translation>
    </message>
    <message>
        <source>任务</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>确定删除该计划任务吗?</source>
        <translation>Delete this plan?</translation>
    </message>
    <message>
        <source>添加计划任务</source>
        <translation>Add plan</translation>
    </message>
    <message>
        <source>请输入任务名称</source>
        <translation>Please enter a task name</translation>
    </message>
    <message>
        <source>任务名称</source>
        <translation>Task name</translation>
    </message>
    <message>
        <source>执行时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>请选择时间</source>
        <translation>Choose a time</translation>
    </message>
    <message>
        <source>(管理员)</source>
        <translation>(Admin)</translation>
    </message>
    <message>
        <source>(联系人)</source>
        <translation>(Contact)</translation>
    </message>
    <message>
        <source>审批</source>
        <translation>Approve</translation>
    </message>
    <message>
        <source>(待审核)</source>
        <translation>(Pending)</translation>
    </message>
    <message>
        <source>转让</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>(审核通过)</source>
        <translation>(Approved)</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>Invalid</translation>
    </message>
    <message>
        <source>(无效关系)</source>
        <translation>(Invalid)</translation>
    </message>
    <message>
        <source>转让后,您将不能管理设备,确定转让管理员给&quot;%@&quot;吗?</source>
        <translation>After the transfer you can no longer manage the device. Make &quot;%@&quot; the administrator?</translation>
    </message>
    <message>
        <source>确定审批&quot;%@&quot;吗?</source>
        <translation>Approve &quot;%@&quot;?</translation>
    </message>
    <message>
        <source>确定删除&quot;%@&quot;吗?</source>
        <translation>Delete &quot;%@&quot;?</translation>
    </message>
    <message>
        <source>审批成功</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>转让成功</source>
        <translation>Administrator transferred</translation>
    </message>
    <message>
        <source>设备昵称</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>设备号码</source>
        <translation>Device no.</translation>
    </message>
    <message>
        <source>重置监控密码</source>
        <translation>Reset monitor password</translation>
    </message>
    <message>
        <source>解绑成功</source>
        <translation>Unbound</translation>
    </message>
    <message>
        <source>无效关系</source>
        <translation>Invalid relation</translation>
    </message>
    <message>
        <source>审核通过</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>请输入关系名称</source>
        <translation>Please enter the relation</translation>
    </message>
    <message>
        <source>请输入设备昵称</source>
        <translation>Please enter the device's nickname</translation>
    </message>
    <message>
        <source>确定解绑该设备吗?</source>
        <translation>Unbind this device?</translation>
    </message>
    <message>
        <source>正在加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>当前无网络
请点击屏幕刷新
  或者去听听本地故事吧！</source>
        <translation>No network.
Tap the screen to refresh,
or listen to a story on the phone!</translation>
    </message>
    <message>
        <source>抱歉
没有相关信息

</source>
        <translation>Sorry,
nothing here yet.

</translation>
    </message>
    <message>
        <source>网络信息读取失败
请点击屏幕重试
  或者去听听本地故事吧！</source>
        <translation>Could not read from the network.
Tap the screen to try again,
or listen to a story on the phone!</translation>
    </message>
    <message>
        <source>上拉加载更多</source>
        <translation>Pull up for more</translation>
    </message>
    <message>
        <source>松开即可加载更多</source>
        <translation>Release to load more</translation>
    </message>
    <message>
        <source>正在加载...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>打不开该网页,因为它无法连接到服务器。</source>
        <translation>The page cannot be opened because the server cannot be reached.</translation>
    </message>
    <message>
        <source>打不开该网页,因为它尚未接入互联网。</source>
        <translation>The page cannot be opened because the phone is not connected to the internet.</translation>
    </message>
    <message>
        <source>无法打开网页</source>
        <translation>Cannot Open Page</translation>
    </message>
    <message>
        <source>通过Safari打开</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>先去体验</source>
        <translation>Try It</translation>
    </message>
    <message>
        <source>本机没有短信编辑器,无法在程序内发送短信</source>
        <translation>This device has no text message composer, so texts cannot be sent from the app</translation>
    </message>
    <message>
        <source>短信发送失败，请稍后重试！</source>
        <translation>The text message was not sent. Please try again later!</translation>
    </message>
    <message>
        <source>短信发送成功！</source>
        <translation>Text message sent!</translation>
    </message>
    <message>
        <source>时长</source>
        <translation>Length </translation>
    </message>
    <message>
        <source>好习惯引导</source>
        <translation>Good habits</translation>
    </message>
    <message numerus="yes">
        <source>您的孩子已经点亮了%n颗星</source>
        <translation>
            <numerusform>Your child has earned %n star</numerusform>
            <numerusform>Your child has earned %n stars</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>注意:为了安全起见,二维码请勿泄漏非家庭成员!二维码单次%n分钟内有效.</source>
        <translation>
            <numerusform>Note: for safety, never show this QR code to anyone outside the family. Each QR code is valid for %n minute.</numerusform>
            <numerusform>Note: for safety, never show this QR code to anyone outside the family. Each QR code is valid for %n minutes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>设置手表每%n分钟上传一次位置数据</source>
        <translation>
            <numerusform>The watch reports its position every minute</numerusform>
            <numerusform>The watch reports its position every %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n步</source>
        <translation>
            <numerusform>%n step</numerusform>
            <numerusform>%n steps</numerusform>
        </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>:</source>
        <translation>: </translation>
    </message>
    <message>
        <source>&quot;%1&quot;,%2</source>
        <translation>%1&apos;s %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;%2</source>
        <translation>%1&apos;s %2</translation>
    </message>
    <message>
        <source>本地保存的聊天和消息记录已损坏，已重置本地记录。损坏的文件已另外保留。</source>
        <translation>The chats and notices saved on this device were damaged, so the local history was reset. The damaged file was kept.</translation>
    </message>
    <message>
        <source>本应用的设置已损坏，已恢复为初始设置，请重新登录。损坏的文件已另外保留。</source>
        <translation>The app&apos;s settings were damaged, so they were reset. Please log in again. The damaged file was kept.</translation>
    </message>
</context>
</TS>
