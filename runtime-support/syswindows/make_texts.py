#!/usr/bin/env python3
# Writes syswindows_texts.h: every Chinese text of the system windows as GBK
# bytes. Run it after changing a text below.
import os

texts = [
    ("CANCEL", "取消"), ("OK", "确定"), ("SET_SYSTEM_TIME", "设置系统时间"), ("NEW_SYSTEM_TIME", "新系统时间："),
    ("SYSTEM_SETTING_TITLE", "系  统  设  置"), ("DISPLAY_SETTING", "显示设置"), ("BRIGHTNESS", "屏幕亮度："),
    ("INPUT_BRIGHTNESS", "请输入屏幕亮度"), ("SCREEN_SAVER", "屏幕保护延时："), ("INPUT_TIMEOUT", "请输入延时时间(秒)"),
    ("SECOND_NO_TIMEOUT", "秒(0取消屏保)"), ("TIME_SETTING", "时间设置"), ("DISPLAY_TIMEOUT_WINDOW", "超时窗口显示"),
    ("DEFAULT_LANGUAGE", "默认语言"), ("SERIAL_SETTING", "串口设置"), ("COM2", "串口2："), ("COM3", "串口3："),
    ("COM45", "串口4/5："), ("ETHERNET1", "网卡1设置"), ("ETHERNET2", "网卡2设置"), ("IP_ADDRESS", "IP地址："),
    ("NETMASK", "子网掩码："), ("ROUTE", "默认路由："), ("MAC_ADDRESS", "MAC地址："), ("REBOOT", "系统重启"),
    ("TOUCH_ADJUST", "触摸屏调整"), ("UPDATE_USB", "程序更新(USB)"), ("SAVE_SETTING", "保存设置"), ("EXIT", "退出"),
    ("PLEASE_INPUT", "请输入"),
    ("INPUT_YEAR", "请输入年份"), ("INPUT_MONTH", "请输入月份"), ("INPUT_DAY", "请输入日期"), ("INPUT_HOUR", "请输入小时"),
    ("INPUT_MINUTE", "请输入分钟"), ("INPUT_SECOND", "请输入秒"),
    ("NOTICE", "提示"), ("REBOOT_QUESTION", "确信重新启动系统吗？"),
    ("SYSTEM_SETTING", "系统设置"), ("SAVE_OK", "系统设置保存成功!"),
    ("LINK_PORT_NOT_OPEN", "链路：%s端口未打开!"), ("LINK_TIMEOUT", "链路：%s通信超时!"),
    ("LOW_FLASH", "内部Flash空间不足，请删除部分历史数据或用户数据！"), ("LOW_CF", "CF卡空间不足，请删除部分历史数据或用户数据！"),
]
out = ["/* Chinese texts of the system windows, as the panel stores and compares",
       "   them: GBK bytes. Each is shown decoded in its comment. */",
       "#ifndef SYSWINDOWS_TEXTS_H", "#define SYSWINDOWS_TEXTS_H", ""]
for name, text in texts:
    parts, cur, prev_hex = [], "", False
    for ch in text:
        if ord(ch) < 0x80:
            if prev_hex and ch in "0123456789abcdefABCDEF":
                parts.append(cur); cur = ""
            cur += "\\" + ch if ch in '"\\' else ch
            prev_hex = False
        else:
            cur += "".join("\\x%02x" % b for b in ch.encode("gbk"))
            prev_hex = True
    parts.append(cur)
    lit = " ".join('"%s"' % p for p in parts)
    out.append("/* %s */" % text)
    out.append("#define ZH_%s %s" % (name, lit))
out += ["", "#endif", ""]
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "syswindows_texts.h"), "w", encoding="utf-8").write("\n".join(out))
