    		0	* ÉLÈVE : ÉTÉ
FC00	86 10	2	LDA #$10
FC02	3F	0	END
